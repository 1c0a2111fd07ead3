/** Suggested first questions of an empty session; the last three need a wide screen. */
export const SUGGESTED_QUESTIONS = [
  '写一首赞美祖国的诗，要求50字以上',
  '写一份系统升级公告',
  '写一份国旗下讲话演讲稿子',
  '乌鸦为什么像写字台',
  '大象席地而坐的来源',
  '写一篇有关母亲节科普的推文',
  '黑洞是怎样形成的',
  '光的速度是多少',
  '翻译马丁路德金著名的演讲',
] as const

export const WIDE_ONLY_FROM = 6
