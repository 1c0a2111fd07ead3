// Style sheets that belong with the render engine's chunk.
import 'katex/dist/katex.min.css'
import 'highlight.js/styles/github.css'
import './markdown.css'
