/// <reference types="vite/client" />

declare module '*.vue' {
  import type { DefineComponent } from 'vue'
  const component: DefineComponent<object, object, unknown>
  export default component
}

interface ImportMetaEnv {
  readonly VITE_CHAT_BASE_URL: string
  readonly VITE_CONTENT_BASE_URL: string
  readonly VITE_VENDOR_DOMAIN: string
  readonly VITE_QR_LOGIN_URL: string
  readonly VITE_AGREEMENT_URL: string
  readonly VITE_PRIVACY_URL: string
  readonly VITE_SHARE_PAGE_URL: string
  readonly VITE_SERVICE_QR_URL: string
  readonly VITE_INVITATION_URL: string
  readonly VITE_DOWNLOAD_URL: string
  readonly VITE_CUSTOMER_SERVICE_URL: string
}
