// The six steps of the guided tour, in order. Each names the page its
// element lives on, so the tour can take the user there before pointing.

export const TOUR_STEP_TEXTS = [
  '点击按钮创建新的会话',
  '选择大语言模型',
  '选择感兴趣的预设',
  '在社区寻找更多的预设',
  '上传文档或者图片进行提问',
  '点击按钮开启/关闭联网搜索',
] as const

export const TOUR_TOTAL = TOUR_STEP_TEXTS.length

/** Step numbers with a fixed meaning elsewhere (pages register these). */
export const TourStep = {
  newChatButton: 1,
  modelGrid: 2,
  presetTabs: 3,
  communityLink: 4,
  uploadButtons: 5,
  webSearchButton: 6,
} as const

/** Label of the overlay's main button at `step` of `total`. */
export function tourButtonText(step: number, total: number = TOUR_TOTAL): string {
  return step >= total ? '完成' : `下一步（${step}/${total}）`
}
