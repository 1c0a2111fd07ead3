// The time shown on a session row: close times as the clock or a day word,
// this week's days by name, older ones as a relative text. Rows sit side by
// side, so "昨天" reads better than a date a user has to work out.
import dayjs from 'dayjs'
import relativeTime from 'dayjs/plugin/relativeTime'
import 'dayjs/locale/zh-cn'

dayjs.extend(relativeTime)

const WEEKDAYS = ['周日', '周一', '周二', '周三', '周四', '周五', '周六']

/** Start of the local week containing `day`; weeks start on Monday. */
function startOfWeek(day: dayjs.Dayjs): dayjs.Dayjs {
  const sinceMonday = (day.day() + 6) % 7
  return day.startOf('day').subtract(sinceMonday, 'day')
}

/** Text for a row changed at `updatedAt` (ms), seen at `now` (ms). */
export function chatTimeText(updatedAt: number, now: number = Date.now()): string {
  if (!Number.isFinite(updatedAt) || updatedAt <= 0) return ''
  const at = dayjs(updatedAt).locale('zh-cn')
  const today = dayjs(now).startOf('day')
  if (at.isSame(today, 'day')) return at.format('HH:mm')
  if (at.isSame(today.subtract(1, 'day'), 'day')) return '昨天'
  if (at.isSame(today.subtract(2, 'day'), 'day')) return '前天'
  const thisWeek = startOfWeek(today)
  // A time later than today (another device's clock ahead) is not "this week's" past.
  if (at.isBefore(today) && !at.isBefore(thisWeek)) return WEEKDAYS[at.day()]
  if (at.isBefore(thisWeek) && !at.isBefore(thisWeek.subtract(1, 'week'))) return '一周前'
  return at.from(dayjs(now))
}
