// Real-looking answers for the rendering tests: what chat models send back,
// with the constructs whose Markdown meaning depends on text that arrives
// later (fences, tables, lists, quotes, math, raw HTML, link definitions).

export const ANSWERS: Record<string, string> = {
  prose: `当然可以！下面是一个简短的介绍。

**Tinuvo** 是一个桌面客户端，支持多种模型。你可以在设置里切换主题，
也可以把好的回答加入收藏。

第二段落，包含 *强调*、\`行内代码\` 和一个链接：[官网](https://example.com "首页")。`,

  codeFences: `以下是一个 Python 示例：

\`\`\`python
def fib(n):
    """Return the n-th Fibonacci number."""
    a, b = 0, 1
    for _ in range(n):

        a, b = b, a + b
    return a
\`\`\`

再来一个没有语言的代码块：

\`\`\`
plain text
  indented
\`\`\`

以及一个未知语言：

\`\`\`notalang extra words
x = <y> & z
\`\`\`

~~~js
const s = \`\${a}\`; // template literal
~~~

最后说明一下。`,

  tables: `| 模型 | 上下文 | 价格 |
|:---|:---:|---:|
| gpt-4o | 128k | $5 |
| 文心一言 | 8k | ¥0.012 |

| a | b |
| - | - |
| 1 | 2 |
| 3 | 4 |

表格之后的段落。`,

  lists: `步骤如下：

1. 打开设置
2. 选择 **账号**
   - 绑定手机
   - 绑定邮箱

     说明文字在子项里。
3. 保存

- 第一项
- 第二项

- 松散列表的第三项

* 另一种标记
+ 又一种

10. 从十开始
11. 十一

结束语。`,

  quotes: `> 引用第一行
> 引用第二行
懒惰续行

> 第二段引用
>
> - 引用中的列表
> - 第二项

> 第三段
> \`\`\`js
> quoted()
> \`\`\`

正文。`,

  math: `行内公式 $E = mc^2$，以及价格 $5 和 $10 在同一行。

$$
\\int_0^1 x^2 \\, dx = \\frac{1}{3}
$$

段落紧跟公式：
$$
a^2 + b^2 = c^2
$$

$$$
\\sum_{i=1}^{n} i = \\frac{n(n+1)}{2}

\\text{空行也在公式里}
$$$

错误的公式 $\\frac{1}{$ 和 $\\unknowncommand{x}$。

$$
x = 1
$$`,

  dollarEdges: `$$
not math because a $ sign is inside
$$

$$
closing without blank

$$ inline $$ text

Costs: $3, $4, and $5.

$$`,

  headings: `# 一级标题

## 二级标题

Setext 标题
===========

另一个
------

---

***

#### 小标题 ####`,

  htmlAnswerish: `这里有一些原始 HTML：

<div class="note">
<p>内部段落</p>
</div>

<details>
<summary>展开</summary>

隐藏的 **Markdown** 内容

</details>

行内 <b>粗体</b> 与 <kbd>Ctrl</kbd>+<kbd>C</kbd>，未闭合的 <i>斜体

下一段。

<!-- 注释 -->

<table><tr><td>原始表格</td></tr></table>

结尾。`,

  references: `参见 [文档][docs] 和 [FAQ]。

更多内容在 [Docs] 里。

[docs]: https://example.com/docs "文档"
[faq]: https://example.com/faq

之后的段落引用 [docs]。`,

  indentedCode: `说明：

    indented code line 1

    indented code line 2

正文继续。

- item

      code in item

结束。`,

  cjkLong: `## 总结

人工智能（AI）正在改变我们的生活方式。从智能手机中的语音助手，到自动驾驶汽车，再到医疗诊断系统，AI 的应用无处不在。

### 优点

1. **效率提升**：自动化处理重复性工作。
2. **准确性**：在某些领域超过人类水平。
3. **全天候**：不需要休息。

### 缺点

- 就业影响
- 隐私问题
- 算法偏见

> 技术本身是中性的，关键在于如何使用。

希望这对你有帮助！如有问题，请随时提问。`,

  tricky: `- 列表里打开的代码块
  \`\`\`js
  const a = 1

  const b = 2

结束列表的段落。

> 引用里的定义
> [q]: https://example.com/q

引用之后 [q]。

\`\`\`sh
$$
echo $$
\`\`\`

- 列表项
  $$
  x^2
  $$

<pre>
原始 pre

仍然在 pre 里
</pre>

<!-- 多行
注释 -->

<script>不该执行()</script>

文字
===

1) 括号编号
2) 第二项

* * *

    缩进代码

最后一段，带 <span>行内 HTML</span> 和 \\$ 转义的美元。`,
}
