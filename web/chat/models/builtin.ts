// The catalogue compiled into the UI: used until the service's list arrives,
// and for good when the service cannot be reached. Order matters: it is the
// order of the model grid, and the first default entry is preselected.
import { modelLogos } from './logos'
import type { ChatModel } from './types'

export const BRIEF_PROMPT = '你是大型语言模型，回答尽可能简洁。'

type Row = Omit<ChatModel, 'defaultPrompt' | 'logo' | 'mobile_logo'> &
  Partial<Pick<ChatModel, 'defaultPrompt' | 'logo'>>

const rows: Row[] = [
  { id: 1, name: 'GPT-4o mini', title: 'gpt-4o-mini', message: '快速通用对话', default: true, search: true, is_doc: 1, is_img: 0, disabled: 0 },
  { id: 3, name: 'GPT-4o', title: 'chatgpt-4o-latest', message: '文档提问', default: false, search: true, is_doc: 1, is_img: 1, disabled: 0 },
  { id: 2, name: 'Claude v1', title: 'v1-100K', message: '文档提问', default: false, search: false, is_doc: 1, is_img: 0, disabled: 1, logo: modelLogos.claude },
  { id: 18, name: 'Claude v3', title: 'Claude v3', message: '全球第二厉害的AI', default: false, search: false, is_doc: 1, is_img: 0, disabled: 0, logo: modelLogos.claude },
  { id: 6, name: 'Claude v2', title: 'v2-100K', message: '文档提问', default: false, search: false, is_doc: 1, is_img: 0, disabled: 1, logo: modelLogos.claude },
  { id: 14, name: 'Claude v3', title: 'v3-100K', message: '超强AI模型', default: false, search: false, is_doc: 1, is_img: 0, disabled: 1, logo: modelLogos.claude },
  {
    id: 4, name: 'bard', title: 'bard', message: 'Google AI', default: false, search: true, is_doc: 0, is_img: 0, disabled: 1,
    logo: modelLogos.bard, defaultPrompt: 'google bard不支持系统预设角色，直接提问就好。',
  },
  { id: 8, name: '星火 3.0', title: '星火 3.0', message: '科大讯飞', default: false, search: false, is_doc: 0, is_img: 0, disabled: 0, logo: modelLogos.spark },
  {
    id: 5, name: 'minimax', title: 'minimax', message: '国内AI独角兽', default: false, search: false, is_doc: 0, is_img: 0, disabled: 1,
    logo: modelLogos.minimax,
    defaultPrompt:
      'MM智能助理是一款由MiniMax自研的，没有调用其他产品的接口的大型语言模型。MiniMax是一家中国科技公司，一直致力于进行大模型相关的研究。',
  },
  { id: 7, name: '文心 4.0', title: '文心 4.0', message: 'ERNIE-Bot-4', default: false, search: false, is_doc: 0, is_img: 0, disabled: 0, logo: modelLogos.ernie },
  { id: 10, name: '通义千问', title: '通义千问', message: '阿里云大模型', default: false, search: true, is_doc: 0, is_img: 0, disabled: 0, logo: modelLogos.qwen },
  {
    id: 13, name: 'Gemini 1.5 Pro', title: 'Gemini 1.5 Pro', message: 'Google AI', default: false, search: false, is_doc: 1, is_img: 1, disabled: 0,
    logo: modelLogos.gemini, defaultPrompt: '你是大型语言模型，回答尽可能详细，并且给出回答思路详细过程。',
  },
  { id: 15, name: '腾讯混元', title: '腾讯混元', message: '混元大模型', default: false, search: false, is_doc: 1, is_img: 0, disabled: 0, logo: modelLogos.hunyuan },
  { id: 16, name: 'Kimi', title: 'Kimi', message: '20万字文档阅读', default: false, search: false, is_doc: 1, is_img: 0, disabled: 0, logo: modelLogos.kimi },
  { id: 20, name: '豆包', title: '豆包', message: '字节跳动AI', default: false, search: false, is_doc: 1, is_img: 0, disabled: 0 },
  { id: 21, name: 'Llama3-70B', title: 'Llama3-70B', message: 'Meta 开源AI', default: false, search: false, is_doc: 0, is_img: 0, disabled: 0 },
  { id: 22, name: 'Gemini 1.5 Flash', title: 'Gemini 1.5 Flash', message: 'Google AI', default: false, search: false, is_doc: 0, is_img: 1, disabled: 0 },
]

/** A fresh copy each time, so callers may keep or change what they get. */
export function builtinModels(): ChatModel[] {
  return rows.map((row) => ({
    ...row,
    logo: row.logo ?? '',
    mobile_logo: '',
    defaultPrompt: row.defaultPrompt ?? BRIEF_PROMPT,
  }))
}
