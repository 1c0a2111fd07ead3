import { describe, expect, it } from 'vitest'
import { convertCollection, convertCollectionEntry, convertMessages, type CollectionEntry, type ServerMessage } from './conversion'

describe('message conversion', () => {
  it('merges the two sides of a round into one record, later fields winning', () => {
    const list: ServerMessage[] = [
      { gpt_id: 'a', role: 'user', content: '你好', add_time: 100, update_time: 100, is_collection: 1 },
      { gpt_id: 'a', role: 'assistant', content: '**hi**', add_time: 101, update_time: 105, is_delete: 1 },
      { role: 'user', content: 'no id is skipped', add_time: 1 },
    ]
    expect(convertMessages(list, 4)).toEqual([
      {
        chat_id: 4,
        message_id: 'a',
        collected: false,
        content: '你好',
        message: '**hi**',
        message_time: 105000,
        // The answer side comes later in the list, so its time wins.
        time: 105000,
        updated_at: 105000,
        is_delete: true,
      },
    ])
  })

  it.each<[string, ServerMessage, Record<string, unknown>]>([
    [
      'a document question',
      {
        gpt_id: 'd',
        role: 'user',
        content: 'ignored',
        add_time: 2,
        attachment_type: 'document',
        attachments: [{ url: 'https://oss.example/u/7/report.pdf?x=1', url_filetype: 'application/pdf', url_filesize: 1572864 }],
      },
      {
        content_type: 'json',
        time: 2000,
        content: {
          type: 'file',
          status: 'finish',
          name: 'report.pdf',
          fileType: 'application/pdf',
          size: '1.5 MiB',
          prompt: 'https://oss.example/u/7/report.pdf?x=1',
        },
      },
    ],
    [
      'an image question',
      {
        gpt_id: 'i',
        role: 'user',
        content: '这是什么',
        attachment_type: 'image',
        attachments: [{ url: 'https://a/1.png' }, { url: 'https://a/2.png' }],
      },
      { content_type: 'json', time: 0, content: { type: 'images', prompt: '这是什么', images: ['https://a/1.png', 'https://a/2.png'] } },
    ],
    [
      'an image question without attachments',
      { gpt_id: 'i', role: 'user', content: '', attachment_type: 'image' },
      { content_type: 'json', content: { type: 'images', prompt: '', images: [] } },
    ],
    [
      'an HTML answer timed by its add time',
      { gpt_id: 'h', role: 'assistant', content: '<b>x</b>', content_type: 'html', add_time: 9 },
      { type: 'html', message: '<b>x</b>', message_time: 9000, time: 9000 },
    ],
  ])('%s', (_name, item, expected) => {
    const [record] = convertMessages([item], 1)
    const parsed = record.content_type === 'json' ? { ...record, content: JSON.parse(record.content!) } : record
    expect(parsed).toMatchObject(expected)
  })

  it('keeps a document question as text when its attachment has no address', () => {
    const [record] = convertMessages(
      [{ gpt_id: 'd', role: 'user', content: '原文', attachment_type: 'document', attachments: [{}] }],
      1,
    )
    expect(record).toMatchObject({ content: '原文', content_type: 'json' })
  })
})

describe('collection conversion', () => {
  const items: ServerMessage[] = [
    { gpt_id: 'a', role: 'user', content: '问', content_add_time: 10, collect_time: 50 },
    { gpt_id: 'a', role: 'assistant', content: '答', content_add_time: 11 },
    { gpt_id: 'b', role: 'assistant', content: '只有回答', content_add_time: 12, collect_time: 60 },
    { role: 'user', content: 'skipped' },
  ]

  it('makes one collected record per round', () => {
    expect(convertCollection(items)).toEqual([
      { content: '问', collected: true, time: 10000, collect_time: 50, message: '答', message_id: 'a', message_time: 11000 },
      { collected: true, message: '只有回答', message_id: 'b', message_time: 12000, collect_time: 60 },
    ])
  })

  it.each([
    ['the latest items when present', { collection_last_data: items.slice(2), collection_data_list: items }, 1],
    ['the full list otherwise', { collection_data_list: items }, 2],
    ['nothing when the entry has neither', {}, 0],
  ])('converts an entry from %s', (_name, entry, count) => {
    expect(convertCollectionEntry({ session_id: 's', ...entry } as CollectionEntry).collection_data_list).toHaveLength(count)
  })
})
