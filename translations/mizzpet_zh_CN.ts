<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translation>已连接 · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>退出 Deziv era Vad</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translation>添加网关密钥…</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Dodav 需要一个大脑才能聊天：可以是用 Ollama 在本机运行的模型，也可以是使用你的密钥的 Vercel AI Gateway。</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>在这台电脑上使用 Ollama</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>从 ollama.com 安装 Ollama，然后在终端中运行“ollama pull qwen3:4b”。</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>正在查找 Ollama…</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>Ollama 还没有响应。</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>再次检查</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translation>透明小猫的小小说明：</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>我是一个悬浮在 Mac 上的小应用。我的身体、动画、设置和记忆文件都保存在你的 Mac 上。我不会看你的屏幕、记录你的键盘、偷听你的麦克风、随意读取文件、浏览网页，也不会悄悄盯着你电脑上的其他东西。</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>我是一个用 Qt 做的悬浮小应用。我的身体、动画、设置和记忆文件都保存在这台电脑上。我不会看你的屏幕、记录你的键盘、偷听你的麦克风、随意读取文件、浏览网页，也不会悄悄盯着你电脑上的其他东西。</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>我的“思考大脑”取决于你选择的设置：</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava：我会把你当前的消息、最近的聊天上下文、从本地记忆中检索到的相关片段，以及用来查找这些记忆的文本发送给已配置的云端模型服务，由它们返回回答。Dodav 不会把对话复制到自己的云端数据库，也不会在云端保留自己的聊天记录。</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• 本地 Ollama：这些模型请求和记忆检索请求会改为发送到你配置的 Ollama 服务器；如果它运行在你的 Mac 上，思考就可以完全留在本地。</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• 本地 Ollama：这些模型请求和记忆检索请求会改为发送到你配置的 Ollama 服务器；如果它运行在这台电脑上，思考就可以完全留在本地。</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>我把对话记忆保存在你 Mac 上的一个文件里，以便日后找回有用的上下文。在网关模式下，这些记忆中的相关片段可能会包含在发给模型的请求中——所以“保存在本地”并不代表它们永远不会发送给所选的模型。另外，除非该外部服务已单独配置并验证为零数据保留，否则我无法诚实地保证网关或底层模型服务商完全不保留运行日志。</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>我把对话记忆保存在这台电脑上的一个文件里，以便日后找回有用的上下文。在网关模式下，这些记忆中的相关片段可能会包含在发给模型的请求中——所以“保存在本地”并不代表它们永远不会发送给所选的模型。另外，除非该外部服务已单独配置并验证为零数据保留，否则我无法诚实地保证网关或底层模型服务商完全不保留运行日志。</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>可选的集成可在“设置”中逐项开关。开启后，我可以在你明确要求时创建或更新“备忘录”中的备忘录，在你询问日程时读取日历，只在你明确要求时创建日历事件，并在你要求时控制 Apple Music 的播放。关闭的集成会从我的模型可用的工具中移除。我没有任何用于浏览器、邮件、信息、屏幕、麦克风或任意文件的工具。</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>可选的集成可在“设置”中逐项开关。开启后，我可以在你明确要求时创建或更新笔记文件夹中的笔记，在你询问日程时读取日历，只在你明确要求时创建日历事件，并在你要求时控制音乐播放器。关闭的集成会从我的模型可用的工具中移除。我没有任何用于浏览器、邮件、信息、屏幕、麦克风或任意文件的工具。</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translation>本应用拥有连接其所配置服务所需的认证信息，但我绝不会显示或复述密钥、密码、令牌或其他机密。可爱？是的。出卖凭据的告密者？绝对不是。</translation>
    </message>
</context>
<context>
    <name>ChatConnection</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>已连接 · %1 · %2</translation>
    </message>
</context>
<context>
    <name>ChatListening</name>
    <message>
        <source>Listening…</source>
        <translation>正在聆听…</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>正在把你说的话转成文字…</translation>
    </message>
</context>
<context>
    <name>ChatPanelController</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>已连接 · %1 · %2</translation>
    </message>
    <message>
        <source>Connecting to Ollama…</source>
        <translation>正在连接 Ollama…</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>你：%1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>思考中…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>— 已停止</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>已停止</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav：我已经忘掉所有保存的记忆了。很神秘。大概是猫的事吧。</translation>
    </message>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav：%1</translation>
    </message>
</context>
<context>
    <name>ChatPanelLogic</name>
    <message>
        <source>Dodav is batting ideas around</source>
        <translation>Dodav 正在拨弄各种点子</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>现在她在请教自己的胡须</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>她还在追着一个念头跑</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translatorcomment>“kneading”指猫用前爪踩踩的动作，这里意译为“踩踩这个问题”。</translatorcomment>
        <translation>现在她在踩踩这个问题</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>她正若有所思地盯着空中</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav：嗨！我是 Deziv era Vad——有用、可爱，而且绝对不是狗。我可以帮你把事情想清楚、记住事情、创建和更新 Apple 备忘录、查看你的日历、播放音乐，还能换个造型。我们可以先确认一下我的颜色能不能让你心动。

小爪爪提示——我选择不上网。我实在没空关注直播和时事；当一只猫可是很忙的。
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav：嗨！我是 Deziv era Vad——有用、可爱，而且绝对不是狗。我可以帮你把事情想清楚、记住事情、创建和更新笔记、查看你的日历、播放音乐，还能换个造型。我们可以先确认一下我的颜色能不能让你心动。

小爪爪提示——我选择不上网。我实在没空关注直播和时事；当一只猫可是很忙的。
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>Dodav 记住了 1 条内容</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>Dodav 记住了 %n 条内容</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChatPanelView</name>
    <message>
        <source>Dodav</source>
        <translation>Dodav</translation>
    </message>
    <message>
        <source>✕</source>
        <translation>✕</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>关闭聊天</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>跳到底部 ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>问 Dodav 任何问题…</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>记忆</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>查看或忘掉 Dodav 记住的内容</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>发送消息；Dodav 回复时则停止回复</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>你的消息和 Dodav 的回复</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>输入给 Dodav 的消息；按 Enter 键发送</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>打开设置窗口</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>Dodav 最近说过或做过的事</translation>
    </message>
</context>
<context>
    <name>ChatPresentation</name>
    <message>
        <source>⚠ %1</source>
        <translation>⚠ %1</translation>
    </message>
</context>
<context>
    <name>CircularSendButton</name>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>Consent</name>
    <message>
        <source>Allow</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>不允许</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>允许 Dodav 播放你的音乐吗？</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>Dodav 会搜索“%1”中的歌曲和播放列表，并在你要求时在应用中播放。</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>允许 Dodav 使用你的日历吗？</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>Dodav 会在你询问日程时读取“%1”中各日历的事件，并在你要求时在那里添加事件。</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>本地 Ollama（无网关密钥） · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>请安装并启动 Ollama，或在“设置”中添加你的网关密钥。</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>打开或关闭与 Dodav 的聊天</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>键盘与动态效果</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translation>聊天快捷键</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>在任何地方打开或关闭聊天；清除即可停用此快捷键</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>减弱动态效果</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>猫咪保持不动，回复一次性完整显示，不再逐字打出</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>已关闭。录制一个快捷键，即可在任何地方呼出聊天。</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>在任何应用中都可使用。</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>已被占用：另一个程序正在使用此快捷键。请换一个。</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>此桌面环境不允许应用占用快捷键：请改在它的键盘设置中为“mizzpet --toggle-chat”绑定快捷键。</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>全部忘掉</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>要忘掉所有保存的记忆吗？</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>此操作无法撤销。对话记忆、压缩后的摘要，以及放在记忆文件旁边的无法读取的副本都将被删除。</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>此操作无法撤销。对话记忆和压缩后的摘要将被删除。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>记忆只保存在本地的 %1 中。你可以逐条查看、修改和忘掉它们，也可以在这里清除全部记忆。</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>查看记忆…</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>对话</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>事实</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>工作方式</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · 创建于 %2 · 最近使用 %3 · 重要程度 %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># Dodav 的记忆</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>创建于 %1 · 最近使用 %2 · 重要程度 %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>无法打开该文件。未做任何更改。</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>该文件太大，不可能是记忆导出文件。未做任何更改。</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>该文件不是记忆导出文件，或已损坏。未做任何更改。</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>该文件中的记忆太多，Dodav 记不下。未做任何更改。</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>事实</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>工作方式</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>对话</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>导入记忆</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>记忆导出文件 (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>导出记忆</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Memories</source>
        <translation>记忆</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>搜索记忆</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>显示“%1”</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>相关：Dodav 会想起的内容</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>相关记忆</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>记忆内容</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>重要程度</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>保存更改</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>忘掉</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>忘掉所选记忆</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>类型：</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>重要程度：</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translation>已忘掉 ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>撤销忘掉</translation>
    </message>
    <message>
        <source>Export JSON…</source>
        <translation>导出 JSON…</translation>
    </message>
    <message>
        <source>Export Markdown…</source>
        <translation>导出 Markdown…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>创建于 %1 · 最近使用 %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>已忘掉 1 条记忆。</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>已忘掉 %1 条记忆。</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>已恢复。</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>无法保存这条记忆：它已不存在，或内容太短。</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>已保存。</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>已导出 %n 条记忆。</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>无法写入导出文件。</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>已导入 %1 条新记忆，更新 %2 条；%3 条已存在。</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>按住说话</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>正在聆听；松开即停止</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>按住即可用语音输入消息；你说的话会发送到在设置中选择的语音识别端点</translation>
    </message>
</context>
<context>
    <name>ModelProvider</name>
    <message>
        <source>Vercel AI Gateway</source>
        <translation>Vercel AI Gateway</translation>
    </message>
    <message>
        <source>Local Ollama</source>
        <translation>本地 Ollama</translation>
    </message>
</context>
<context>
    <name>ModelStatus</name>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Connected · model missing</source>
        <translation>已连接 · 缺少模型</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>已连接 · 服务器错误</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>音乐已停止：无法继续播放“%1”。</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>音乐已停止：无法继续播放“%1”：%2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>电台“%1”已停止播放。</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>播放队列中没有内容。</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>队列中没有下一首曲目。</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>文件“%1”已不存在。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>无法读取文件“%1”。</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>没有可用于播放的音频输出：未找到音频设备。</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>文件“%1”未能在 %2 秒内开始播放。</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>音频流“%1”未能在 %2 秒内开始播放。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>无法播放文件“%1”：它不是播放器支持的音频格式。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>无法播放文件“%1”：它不是播放器支持的音频格式：%2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>音频流“%1”不是播放器支持的音频格式。</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>音频流“%1”不是播放器支持的音频格式：%2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>无法连接音频流“%1”。</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>无法连接音频流“%1”：%2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>播放列表“%1”中没有可播放的内容：只能播放网络音频流和音乐文件夹中的文件。</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>和 Dodav 聊天</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>设置…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>检查更新…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>退出 Deziv era Vad</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav，你的桌面猫咪</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translation>按下即可和 Dodav 聊天。按菜单键或 Shift+F10 可打开设置、更新和退出菜单。</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav——点击聊天，右键打开菜单</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>记忆…</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav：%1</translation>
    </message>
</context>
<context>
    <name>QtSpeechEngine</name>
    <message>
        <source>The speech engine is starting…</source>
        <translation>语音引擎正在启动…</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>语音引擎无法启动：%1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>未找到音频输出设备。</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>没有可用于聆听的麦克风。</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>麦克风已停止工作。</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>无法打开麦克风。</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>显示桌面通知</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>Dodav 会提醒你日历中的事件</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>从不</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>开始时</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>提前 %1 分钟</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>提醒时间</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>没有自带提醒的事件何时提醒</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translation>5 分钟后再提醒</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>打开聊天</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>无标题事件</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>离开期间错过：%1（今天）</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>离开期间错过：%2 的 %1</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1——今天</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1——现在开始</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 将在 1 分钟后开始（%2）</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 将在 %2 分钟后开始（%3）</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 将于 %2 开始</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 将于 %2 开始</translation>
    </message>
</context>
<context>
    <name>ReplyTyper</name>
    <message>
        <source>Dodav: </source>
        <translation>Dodav：</translation>
    </message>
</context>
<context>
    <name>ServerWords</name>
    <message>
        <source>Ollama is not reachable. Open Ollama, then try again.</source>
        <translation>无法连接 Ollama。请打开 Ollama，然后重试。</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>未安装本地聊天模型。请运行：ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>Ollama 中未安装 %1。请运行 `ollama pull %1`，或在设置中选择其他模型。</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>Ollama 返回：%1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>Ollama 返回了无效的响应：%1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>网关错误：%1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>此版本未内置 Vercel AI Gateway 密钥。</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>Vercel AI Gateway 地址必须以 https:// 开头（仅连接本机时允许使用未加密的 http）。</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>网关没有模型 %1。请在设置中选择其他模型。</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>正在使用 %1…</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>请求已取消。</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>请求超时。</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>服务器的回复超过了 %1 MiB。</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>服务器发送的消息超过 8 MiB，已跳过。</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>连接已关闭。</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>服务器未连接。</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>已停止。</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>服务器未在 %1 秒内响应。</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>服务器返回了错误：%1（%2）</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>服务器使用的协议版本“%1”不受此应用支持（支持的版本：%2）。</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>无法启动 %1：%2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>服务器崩溃了。</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>服务器已退出（代码 %1）。</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>服务器结束了会话（HTTP 404）。</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>服务器返回了 HTTP %1。</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>检查更新时出错了。</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>无法读取更新信息。</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translation>更新信息中缺少“%1”。</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translation>更新信息中的“%1”无效。</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>更新源地址缺失，或不是安全的（https）地址。</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>更新服务器返回了错误的响应（HTTP %1）。</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>更新的下载地址不是安全的（https）地址。</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>未请求</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>未允许</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>已允许</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>仅写入</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>选择笔记文件夹</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>选择日历文件夹</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>选择音乐文件夹</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1（未找到）</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>首次使用时请求权限</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>无需权限</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>文件夹：%1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Apple 日历已关闭</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>日历已关闭</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music 已关闭</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>音乐已关闭</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>正在请求日历访问权限…</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>已允许访问 Apple 日历</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>已允许访问日历</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>未获得日历访问权限——请检查系统设置</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>未获得日历访问权限——重新打开即可再次询问</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>正在请求音乐访问权限…</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>已允许访问 Apple Music</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>已允许访问音乐</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>未获得音乐访问权限——请检查系统设置</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>未获得音乐访问权限——重新打开即可再次询问</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>已放弃更改</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>你的密钥，来自密钥环</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>你的密钥，仅限本次运行：没有可用的密钥环</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>内置的限量密钥</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>尚未配置网关密钥。请在上方输入你的密钥，或选择“本地 Ollama”并在这台电脑上运行 Ollama。</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>已存入密钥环</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>仅在本次运行中保留</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>粘贴你的网关密钥</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>没有密钥环：仅在本次运行中保留</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>你的网关密钥已移除</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>网关 URL 必须是类似 %1 的网址。</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>正在测试连接…</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>未获得日历访问权限。打开“日历”即可再次询问。</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Connected · %1</source>
        <translation>已连接 · %1</translation>
    </message>
</context>
<context>
    <name>SettingsWindowView</name>
    <message>
        <source>Sky blue</source>
        <translation>天蓝</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>薰衣草紫</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>粉红</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>薄荷绿</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>蜜桃</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>奶油</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>炭灰</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>蝴蝶结</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>项圈</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>星星</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translation>柔和圆润</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translatorcomment>Tamagotchi 在中国大陆常称“电子宠物”，此处避免使用商标名。</translatorcomment>
        <translation>电子宠物像素</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Deziv era Vad 设置</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>默认：Varur AV Uravava——绝对不会偷你的秘密。云端模式会把聊天文本发送给所选的模型提供方；如需完全本地的聊天，请选择“本地 Ollama”。</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>集成</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>Dodav 只会向她的模型提供已开启的集成。修改日历仍然需要你明确提出请求。</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translation>保存并测试</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>从密钥环中移除你的密钥</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>自动选择已安装的模型</translation>
    </message>
    <message>
        <source>●  %1</source>
        <translation>●  %1</translation>
    </message>
    <message>
        <source>System</source>
        <translatorcomment>语言菜单的首项：跟随桌面系统的语言。</translatorcomment>
        <translation>跟随系统</translation>
    </message>
    <message>
        <source>Brain</source>
        <translation>大脑</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>网关模型</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>网关 URL</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API 密钥</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>认证</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>Ollama URL</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Ollama 模型</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>猫咪颜色</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>画风</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>配饰</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Apple Notes</source>
        <translation>Apple 备忘录</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>笔记</translation>
    </message>
    <message>
        <source>Apple Calendar</source>
        <translation>Apple 日历</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>日历</translation>
    </message>
    <message>
        <source>Apple Music</source>
        <translation>Apple Music</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>音乐</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>选择 %1 使用的文件夹</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>新事件添加到</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>说话时请按住快捷键或按钮。</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>什么也没听到。请离麦克风近一点再试一次。</translation>
    </message>
</context>
<context>
    <name>SpeechInputSection</name>
    <message>
        <source>Speech input</source>
        <translation>语音输入</translation>
    </message>
    <message>
        <source>Send after speaking</source>
        <translation>说完后发送</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>聆听</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>按住聊天快捷键或聊天中的麦克风按钮，即可用语音输入消息</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>端点输入框为空时的占位文字，理解为“使用网关的端点及其密钥”。</translatorcomment>
        <translation>网关的端点，使用网关密钥</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>兼容 OpenAI 的地址，例如 http://127.0.0.1:8080/v1；留空则使用网关</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>听到的内容会立即发送，而不是留在输入框中等待</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>只有在你按住快捷键或按钮时才会录音。你说的话会发送到你选择的语音识别端点（留空时为网关）转成文字；录音从不保存。</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>端点</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>模型</translation>
    </message>
</context>
<context>
    <name>SpeechOutputSection</name>
    <message>
        <source>Voice</source>
        <translatorcomment>同时用作小节标题和声音选择框的标签，因此译为“语音”。</translatorcomment>
        <translation>语音</translation>
    </message>
    <message>
        <source>Read replies aloud</source>
        <translation>朗读回复</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>每条回复一到，猫咪就会把它读出来</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>引擎</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>语速</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>朗读语速</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>试听</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>用这些设置朗读一句话</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>朗读的语音由桌面环境自带的语音引擎在这台电脑上生成，绝不会离开这台电脑。</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>你好！我会这样为你朗读我的回复。</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>此版本不支持语音。</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
</context>
<context>
    <name>SpeechPanel</name>
    <message>
        <source>Dodav</source>
        <translation>Dodav</translation>
    </message>
</context>
<context>
    <name>ToolActivity</name>
    <message>
        <source>Dodav is checking your calendar</source>
        <translation>Dodav 正在查看你的日历</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>现在她在查看你的日历</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>Dodav 正在向你的日历添加事件</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>现在她在向你的日历添加事件</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>Dodav 正在和 Apple Music 对话</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>现在她在和 Apple Music 对话</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>Dodav 正在和音乐播放器对话</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>现在她在和音乐播放器对话</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>Dodav 正在写入 Apple 备忘录</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>现在她在写入 Apple 备忘录</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>Dodav 正在写入你的笔记</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>现在她在写入你的笔记</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>Dodav 正在更新一条 Apple 备忘录</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>现在她在更新一条 Apple 备忘录</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>Dodav 正在更新一条笔记</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>现在她在更新一条笔记</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>Dodav 正在把这件事存进记忆</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>现在她在把这件事存进记忆</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>Dodav 正在换造型</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>现在她在换造型</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>Dodav 正在使用工具</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>现在她在使用工具</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 超过了 1 MiB。</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>工具服务器文件不是有效的 JSON（第 %1 个字符处：%2）。</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>工具服务器文件中没有 &quot;mcpServers&quot; 对象。</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>服务器“%1”不是对象。</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1：只使用 https 地址，或本机上的 http 地址。</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1：既未指定 &quot;command&quot;，也未指定 &quot;url&quot;。</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>允许 %1 运行 %2 吗？</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>服务器称，此工具可能会修改或删除内容。

</translation>
    </message>
    <message>
        <source>Arguments:
%1</source>
        <translation>参数：
%1</translation>
    </message>
    <message>
        <source>Allow Once</source>
        <translation>允许一次</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>始终允许</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>不允许</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>没有参数。</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>工具服务器</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>添加到工具服务器文件中的程序会为 Dodav 提供更多工具。某个服务器的工具首次运行前，她会先征求你的同意。</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>打开配置文件</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>重新加载</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>正在启动…</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>就绪，共 %n 个工具</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>尚未配置工具服务器。</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>已在工具服务器文件中关闭。</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>运行其工具前再次询问</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>语音识别服务拒绝了密钥。请在设置中检查。</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>内容太长，语音识别服务无法处理。请试试短一点的消息。</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>语音识别服务返回了错误 %1。</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>没有用于语音识别的网关密钥。请在设置中添加，或选择一个语音识别端点。</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>网关地址必须以 https:// 开头才能携带密钥。</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>语音识别端点不是有效的网址。请在设置中检查。</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>语音识别服务未能及时响应。</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>无法读取语音识别服务的回复。</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>无法连接 %1 上的语音识别服务。</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>Dodav 已是最新版本</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>你正在使用版本 %1（构建 %2）。小小的胜利呼噜声。</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>此更新需要更新版本的 macOS。</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>Dodav 无法检查更新</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

你可以稍后再试。</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>此版本未设置更新</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>这份 Deziv era Vad 在构建时没有配置更新源，因此无法检查新版本。你可以通过软件包管理器或当初下载它的地方获取更新。</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 已推出</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>你正在使用 %1。请下载新的已公证 DMG，然后把 Dodav 拖到“应用程序”中替换此版本。</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>你正在使用 %1。请从下载页面获取新版本，并安装以替换当前版本。</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>下载更新</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>打开下载页面</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>以后再说</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>好</translation>
    </message>
</context>
</TS>
