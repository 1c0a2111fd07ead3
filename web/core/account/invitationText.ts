// The text a user copies to invite a friend.
import { accountSettings } from './settings'

export function invitationTextFor(code: string | undefined, downloadUrl = accountSettings.downloadUrl): string {
  if (!code) return ''
  return [
    '我正在使用Tinuvo，邀请您一起使用人工智能GPT 4.0、Claude AI、百度文心一言等AI。',
    '',
    `下载地址：${downloadUrl}`,
    '',
    `下载安装，填写我的邀请码：${code}`,
  ].join('\n')
}
