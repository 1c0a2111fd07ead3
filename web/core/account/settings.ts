// Deployment settings of the account screens: vendor pages and addresses.
// They come from the build (web/.env) so a test service can stand in.
const env = import.meta.env

export const accountSettings = {
  /** The vendor's QR sign-in page, embedded in the sign-in. */
  qrLoginUrl: env.VITE_QR_LOGIN_URL ?? '',
  agreementUrl: env.VITE_AGREEMENT_URL ?? '',
  privacyUrl: env.VITE_PRIVACY_URL ?? '',
  /** The page a shared invitation link opens. */
  invitationPageUrl: env.VITE_INVITATION_URL ?? '',
  /** Where the invitation text tells friends to download the product. */
  downloadUrl: env.VITE_DOWNLOAD_URL ?? '',
  /** Pictures on this domain are served by the storage service's thumbnailer. */
  vendorDomain: env.VITE_VENDOR_DOMAIN ?? '',
  customerServiceUrl: env.VITE_CUSTOMER_SERVICE_URL ?? '',
}
