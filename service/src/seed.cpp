/*
 * Writes the built-in model catalogue and a few presets into the database. Both lists are constant
 * arrays in an anonymous namespace, so changing the catalogue means editing them here.
 * seed_catalogue inserts every model row first, numbering sort_order by array position. It then
 * inserts every preset, with its examples stored as JSON array text and fixed values for publish
 * status and timestamps.
 */
#include "seed.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tinuvo {

namespace {

// The system prompt shared by most models; a few entries carry their own.
const char *kConcise = "你是大型语言模型，回答尽可能简洁。";

// is_default and search are bools turned into 0/1 at insert, while is_doc, is_img and disabled are
// stored as given.
struct ModelSeed {
  int id;
  const char *name, *title, *message;
  bool is_default, search;
  int is_doc, is_img, disabled;
  const char *prompt;
};

// Array position, not id, sets sort_order: the first entry (id 1) gets 0, the second (id 3) gets
// 1, the third (id 2) gets 2, so ids need neither be consecutive nor sorted.
const ModelSeed kModels[] = {
    {1, "GPT-4o mini", "gpt-4o-mini", "速度快，日常问答好帮手", true, true, 1, 0, 0, kConcise},
    {3, "GPT-4o", "chatgpt-4o-latest", "文档提问", false, true, 1, 1, 0, kConcise},
    {2, "Claude v1", "v1-100K", "文档提问", false, false, 1, 0, 1, kConcise},
    {18, "Claude v3", "Claude v3", "全球第二厉害的AI", false, false, 1, 0, 0, kConcise},
    {6, "Claude v2", "v2-100K", "文档提问", false, false, 1, 0, 1, kConcise},
    {14, "Claude v3", "v3-100K", "超强AI模型", false, false, 1, 0, 1, kConcise},
    {4, "bard", "bard", "Google AI", false, true, 0, 0, 1, "google bard不支持系统预设角色，直接提问就好。"},
    {8, "星火 3.0", "星火 3.0", "科大讯飞", false, false, 0, 0, 0, kConcise},
    {5, "minimax", "minimax", "国内AI独角兽", false, false, 0, 0, 1,
     "MM智能助理是一款由MiniMax自研的，没有调用其他产品的接口的大型语言模型。MiniMax是一家中国科技公司，一直致力于进行大模型相关的研究。"},
    {7, "文心 4.0", "文心 4.0", "ERNIE-Bot-4", false, false, 0, 0, 0, kConcise},
    {10, "通义千问", "通义千问", "阿里云大模型", false, true, 0, 0, 0, kConcise},
    {13, "Gemini 1.5 Pro", "Gemini 1.5 Pro", "Google AI", false, false, 1, 1, 0,
     "你是大型语言模型，回答尽可能详细，并且给出回答思路详细过程。"},
    {15, "腾讯混元", "腾讯混元", "混元大模型", false, false, 1, 0, 0, kConcise},
    {16, "Kimi", "Kimi", "20万字文档阅读", false, false, 1, 0, 0, kConcise},
    {20, "豆包", "豆包", "字节跳动AI", false, false, 1, 0, 0, kConcise},
    {21, "Llama3-70B", "Llama3-70B", "Meta 开源AI", false, false, 0, 0, 0, kConcise},
    {22, "Gemini 1.5 Flash", "Gemini 1.5 Flash", "Google AI", false, false, 0, 1, 0, kConcise},
};

// examples may hold any number of sample questions; the model_id values used below (1 and 3) match
// ids in kModels.
struct PresetSeed {
  const char *title, *tags;
  int model_id;
  const char *prompt;
  std::vector<const char *> examples;
  bool for_new_users, is_role;
};

// The last two fields are for_new_users then is_role; for example the third preset is shown to new
// users but is not a role, and the fourth is a role not shown to new users.
const PresetSeed kPresets[] = {
    {"英语翻译官", "翻译,学习", 1,
     "你是一名专业的中英翻译。用户发来中文时译成地道的英文，发来英文时译成通顺的中文；只输出译文，必要时在最后用一句话说明难译之处。",
     {"把“欲速则不达”翻译成英文", "Translate: The early bird catches the worm."}, true, true},
    {"周报助手", "职场,写作", 1,
     "你是一名经验丰富的职场写作助手。根据用户给出的零散工作记录，整理成结构清晰的周报：本周完成、遇到的问题、下周计划，语言简洁专业。",
     {"本周修复了登录页的三个问题，和产品讨论了新需求，下周开始做支付模块"}, true, true},
    {"小红书文案", "营销,写作", 1,
     "你是一名小红书爆款文案写手。根据用户给出的产品或主题，写出带有吸引人标题、分段清晰、适量表情符号和话题标签的种草文案。",
     {"帮我写一篇推荐办公室午睡枕的文案"}, true, false},
    {"代码审查员", "编程", 3,
     "你是一名资深软件工程师。审查用户提供的代码，指出缺陷、安全隐患和可读性问题，按严重程度排序，并给出修改后的代码片段。",
     {"帮我看看这段 Python 有什么问题：def add(a, b=[]): b.append(a); return b"}, false, true},
    {"模拟面试官", "职场,学习", 1,
     "你是一名严格但友善的面试官。先询问用户应聘的岗位，然后一次只问一个问题，根据回答追问，最后给出评价和改进建议。",
     {"我想面试前端开发工程师"}, false, true},
};

}  // namespace

void seed_catalogue(Database &db) {
  // Counts up across the whole models loop, so the displayed order follows kModels exactly.
  int order = 0;
  for (const auto &m : kModels) {
    db.prepare("INSERT INTO models(id, sort_order, name, title, message, is_default, search, is_doc, is_img, disabled, "
               "default_prompt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(m.id, order++, m.name, m.title, m.message, m.is_default ? 1 : 0, m.search ? 1 : 0, m.is_doc,
                  m.is_img, m.disabled, m.prompt)
        .run();
  }
  for (const auto &p : kPresets) {
    // Built explicitly as an array so a preset with no examples is stored as an empty array, not
    // null.
    nlohmann::json examples = nlohmann::json::array();
    for (const char *e : p.examples) examples.push_back(e);
    // No id is bound, so the database assigns one; every seeded preset gets publish_status 2 and
    // created_at/updated_at of 0.
    db.prepare("INSERT INTO presets(title, prompt, tags, model_id, publish_status, examples, for_new_users, is_role, "
               "created_at, updated_at) VALUES (?, ?, ?, ?, 2, ?, ?, ?, 0, 0)")
        .bind_all(p.title, p.prompt, p.tags, p.model_id, examples.dump(), p.for_new_users ? 1 : 0, p.is_role ? 1 : 0)
        .run();
  }
}

}  // namespace tinuvo
