// Imported first by the rendering tests: DOMPurify needs a working DOM.
import { installDomCompat } from './domCompat'

installDomCompat()
