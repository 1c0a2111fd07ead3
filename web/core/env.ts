// Build-time settings of the web UI (Vite env, see web/.env).
export const buildSettings = {
  serviceQrUrl: import.meta.env.VITE_SERVICE_QR_URL ?? '',
  agreementUrl: import.meta.env.VITE_AGREEMENT_URL ?? '',
  privacyUrl: import.meta.env.VITE_PRIVACY_URL ?? '',
}
