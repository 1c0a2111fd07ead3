// Entry script: the application with its store framework, router and local
// database, mounted on #app. The rest of the boot runs from the root component.
import { createApp } from 'vue'
import { createPinia } from 'pinia'
import { dbPlugin } from '@/core/storage'
import { createAppRouter } from '@/core/router'
import App from './App.vue'
import './theme/index.css'

const app = createApp(App)
app.use(createPinia())
app.use(createAppRouter())
// Starts opening the database before anything renders; needs the stores.
app.use(dbPlugin)
app.mount('#app')
