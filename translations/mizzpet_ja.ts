<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translation>接続済み · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Deziv era Vad を終了</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>切り取り</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translation>ゲートウェイキーを追加…</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Dodav とおしゃべりするには頭脳が必要です。このコンピュータで Ollama を使って動かすモデルか、あなたのキーを使う Vercel AI Gateway を選んでください。</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>このコンピュータで Ollama を使う</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>ollama.com から Ollama をインストールし、ターミナルで「ollama pull qwen3:4b」を実行してください。</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>Ollama を探しています…</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>Ollama はまだ応答しません。</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>もう一度確認</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translation>透明な猫のちょっとした説明:</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>わたしは Mac の上に浮かぶ小さなアプリです。体もアニメーションも設定も記憶ファイルも、すべてあなたの Mac にあります。画面を見たり、キー入力を記録したり、マイクで聞いたり、勝手にファイルを読んだり、Web を閲覧したり、こっそりコンピュータのほかの部分を見張ったりはしていません。</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>わたしは Qt で作られた、画面に浮かぶ小さなアプリです。体もアニメーションも設定も記憶ファイルも、すべてこのコンピュータにあります。画面を見たり、キー入力を記録したり、マイクで聞いたり、勝手にファイルを読んだり、Web を閲覧したり、こっそりコンピュータのほかの部分を見張ったりはしていません。</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>わたしの「考える頭脳」は、あなたが選ぶ設定によって変わります:</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava:今のメッセージ、最近の会話の流れ、ローカルの記憶から取り出した関連する断片、そしてその記憶を探すのに使ったテキストを、設定されたクラウドのモデルサービスに送ります。返事はそこから戻ってきます。Dodav が会話を自分のクラウドデータベースにコピーしたり、独自のチャット記録をクラウドに残したりすることはありません。</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• ローカルの Ollama:モデルへの問い合わせと記憶の検索は、代わりにあなたが設定した Ollama サーバーに送られます。サーバーがあなたの Mac で動いていれば、考えることはすべて手元で完結します。</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• ローカルの Ollama:モデルへの問い合わせと記憶の検索は、代わりにあなたが設定した Ollama サーバーに送られます。サーバーがこのコンピュータで動いていれば、考えることはすべて手元で完結します。</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>あとで役立つ文脈を思い出せるように、会話の記憶はあなたの Mac のファイルに保存しています。ゲートウェイモードでは、その記憶の関連部分がモデルへの問い合わせに含まれることがあります。つまり「ローカルに保存」は、選んだモデルに決して送られないという意味ではありません。また、外部サービスがデータを保持しない設定になっていると別途確認されていない限り、ゲートウェイやモデルの提供元が運用ログをまったく残さないとは正直に約束できません。</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>あとで役立つ文脈を思い出せるように、会話の記憶はこのコンピュータのファイルに保存しています。ゲートウェイモードでは、その記憶の関連部分がモデルへの問い合わせに含まれることがあります。つまり「ローカルに保存」は、選んだモデルに決して送られないという意味ではありません。また、外部サービスがデータを保持しない設定になっていると別途確認されていない限り、ゲートウェイやモデルの提供元が運用ログをまったく残さないとは正直に約束できません。</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>オプションの連携は「設定」で個別にオン・オフできます。オンのときは、はっきり頼まれた場合に Apple のメモを作成・更新し、予定について聞かれたらカレンダーを読み、はっきり頼まれたときだけカレンダーに予定を作成し、頼まれたら Apple Music の再生を操作します。オフにした連携は、わたしのモデルが使えるツールから外されます。ブラウザ、メール、メッセージ、画面、マイク、任意のファイルを扱うツールは持っていません。</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>オプションの連携は「設定」で個別にオン・オフできます。オンのときは、はっきり頼まれた場合にメモフォルダのメモを作成・更新し、予定について聞かれたらカレンダーを読み、はっきり頼まれたときだけカレンダーに予定を作成し、頼まれたら音楽プレーヤーを操作します。オフにした連携は、わたしのモデルが使えるツールから外されます。ブラウザ、メール、メッセージ、画面、マイク、任意のファイルを扱うツールは持っていません。</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translatorcomment>「credential snitch」を「認証情報の告げ口屋」と意訳。</translatorcomment>
        <translation>アプリは設定されたサービスに接続するための認証情報を持っていますが、キー、パスワード、トークンなどの秘密を表示したり繰り返したりすることは絶対にありません。かわいい? はい。認証情報の告げ口屋? とんでもない。</translation>
    </message>
</context>
<context>
    <name>ChatConnection</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>接続済み · %1 · %2</translation>
    </message>
</context>
<context>
    <name>ChatListening</name>
    <message>
        <source>Listening…</source>
        <translation>聞き取り中…</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>話した内容を書き起こし中…</translation>
    </message>
</context>
<context>
    <name>ChatPanelController</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>接続済み · %1 · %2</translation>
    </message>
    <message>
        <source>Connecting to Ollama…</source>
        <translation>Ollama に接続中…</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>あなた: %1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>考え中…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>— 中止しました</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>中止しました</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav: 保存していた記憶をすべて忘れました。ミステリアス。たぶん猫の事情です。</translation>
    </message>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav: %1</translation>
    </message>
</context>
<context>
    <name>ChatPanelLogic</name>
    <message>
        <source>Dodav is batting ideas around</source>
        <translatorcomment>「batting ideas around」は猫が前足でちょいちょいする様子に掛けた意訳。</translatorcomment>
        <translation>Dodav はアイデアをちょいちょい転がしています</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>今度はひげに相談しています</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>まだ考えを追いかけています</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translatorcomment>「kneading」は猫のふみふみ(前足で押す仕草)。</translatorcomment>
        <translation>今度は問題をふみふみしています</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>じっと宙を見つめて考えています</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: こんにちは! わたしは Deziv era Vad。役に立って、かわいくて、もちろん犬ではありません。考えごとの手伝い、物事を覚えておくこと、Apple のメモの作成と更新、カレンダーの確認、音楽の再生、見た目の変更ができます。まずは、わたしの色があなたをときめかせるか確かめるところから始めましょうか。

肉球メモ — わたしはあえて Web を見ません。ライブ中継や最新ニュースを追う時間はないのです。猫でいることにとても忙しいので。
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: こんにちは! わたしは Deziv era Vad。役に立って、かわいくて、もちろん犬ではありません。考えごとの手伝い、物事を覚えておくこと、メモの作成と更新、カレンダーの確認、音楽の再生、見た目の変更ができます。まずは、わたしの色があなたをときめかせるか確かめるところから始めましょうか。

肉球メモ — わたしはあえて Web を見ません。ライブ中継や最新ニュースを追う時間はないのです。猫でいることにとても忙しいので。
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>Dodav が覚えていること: 1 件</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>Dodav が覚えていること: %n 件</numerusform>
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
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>チャットを閉じる</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>いちばん下へ ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>Dodav になんでも聞いてね…</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>記憶</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>Dodav が覚えていることを見る・忘れさせる</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>メッセージを送信します。Dodav の返事の途中なら、返事を止めます</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>会話</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>あなたのメッセージと Dodav の返事</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>Dodav へのメッセージを入力します。Enter キーで送信します</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>設定ウインドウを開きます</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>Dodav が最後に言ったこと・したこと</translation>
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
        <translation>送信</translation>
    </message>
</context>
<context>
    <name>Consent</name>
    <message>
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>許可しない</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>Dodav に音楽の再生を許可しますか?</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>Dodav は「%1」にある曲とプレイリストを検索し、頼まれたときにアプリ内で再生します。</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>Dodav にカレンダーの使用を許可しますか?</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>Dodav は予定について聞かれたときに「%1」にあるカレンダーの予定を読み、頼まれたときにそこへ予定を追加します。</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>ローカルの Ollama (ゲートウェイキーなし) · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>Ollama をインストールして起動するか、「設定」でゲートウェイキーを追加してください。</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>Dodav とのチャットを開く・閉じる</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>キーボードと動き</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translation>チャットのショートカット</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>どこからでもチャットを開いたり閉じたりできます。消去するとショートカットはオフになります</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>動きを減らす</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>猫はじっと座り、返事は 1 文字ずつではなく一度に表示されます</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>オフです。ショートカットを記録すると、どこからでもチャットを呼び出せます。</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>どのアプリからでも使えます。</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>使用中: 別のプログラムがこのキーを使っています。別のキーを選んでください。</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>このデスクトップでは、アプリがキーを登録できません。代わりにデスクトップのキーボード設定で「mizzpet --toggle-chat」をショートカットに割り当ててください。</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>すべて忘れる</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>保存した記憶をすべて忘れますか?</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>この操作は取り消せません。会話の記憶、圧縮した要約、そして記憶ファイルの横に退避された読み取れないコピーが削除されます。</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>この操作は取り消せません。会話の記憶と圧縮した要約が削除されます。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>記憶はこのコンピュータの %1 に保存されています。1 件ずつ確認・修正したり忘れさせたりできるほか、ここですべて消去することもできます。</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>記憶を表示…</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>会話</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>事実</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>仕事の進め方</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>要約</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · 作成 %2 · 最終使用 %3 · 重要度 %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># Dodav の記憶</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>作成 %1 · 最終使用 %2 · 重要度 %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>ファイルを開けませんでした。何も変更されていません。</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>記憶のエクスポートにしてはファイルが大きすぎます。何も変更されていません。</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>このファイルは記憶のエクスポートではないか、破損しています。何も変更されていません。</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>このファイルには、Dodav が覚えきれないほどの記憶が入っています。何も変更されていません。</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>事実</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>仕事の進め方</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>要約</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>会話</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>記憶をインポート</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>記憶のエクスポート (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>記憶をエクスポート</translation>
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
        <translation>記憶</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>記憶を検索</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>「%1」を表示</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>関連: Dodav が思い出しそうなこと</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>関連する記憶</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>記憶の本文</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>重要度</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>変更を保存</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>忘れる</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>選択した記憶を忘れます</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>種類:</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>重要度:</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translation>忘れました ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>忘れたことを元に戻す</translation>
    </message>
    <message>
        <source>Export JSON…</source>
        <translation>JSON でエクスポート…</translation>
    </message>
    <message>
        <source>Export Markdown…</source>
        <translation>Markdown でエクスポート…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>インポート…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>作成 %1 · 最終使用 %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>1 件の記憶を忘れました。</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>%1 件の記憶を忘れました。</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>元に戻しました。</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>この記憶は保存できませんでした。すでに存在しないか、本文が短すぎます。</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>保存しました。</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>%n 件の記憶をエクスポートしました。</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>エクスポートを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>新しい記憶 %1 件と更新された記憶 %2 件をインポートしました。%3 件はすでにありました。</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>押したまま話す</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>聞き取り中です。離すと終了します</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>押したまま話すとメッセージを入力できます。話した内容は、設定で選んだ音声認識のエンドポイントに送信されます</translation>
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
        <translation>ローカルの Ollama</translation>
    </message>
</context>
<context>
    <name>ModelStatus</name>
    <message>
        <source>Offline</source>
        <translation>オフライン</translation>
    </message>
    <message>
        <source>Connected · model missing</source>
        <translation>接続済み · モデルがありません</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>接続済み · サーバーエラー</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>音楽が止まりました。「%1」の再生を続けられませんでした。</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>音楽が止まりました。「%1」の再生を続けられませんでした: %2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>ステーション「%1」の再生が止まりました。</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>再生キューに何もありません。</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>キューに次のトラックがありません。</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>ファイル「%1」はもう存在しません。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>ファイル「%1」を読み込めません。</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>再生に使えるオーディオ出力がありません。サウンドデバイスが見つかりませんでした。</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>ファイル「%1」の再生が %2 秒以内に始まりませんでした。</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>ストリーム「%1」の再生が %2 秒以内に始まりませんでした。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>ファイル「%1」を再生できません。プレーヤーが対応しているオーディオ形式ではありません。</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>ファイル「%1」を再生できません。プレーヤーが対応しているオーディオ形式ではありません: %2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>ストリーム「%1」は、プレーヤーが対応しているオーディオ形式ではありません。</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>ストリーム「%1」は、プレーヤーが対応しているオーディオ形式ではありません: %2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>ストリーム「%1」に接続できません。</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>ストリーム「%1」に接続できません: %2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>プレイリスト「%1」には再生できるものがありません。再生できるのは Web ストリームと音楽フォルダ内のファイルだけです。</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>Dodav とチャット</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Deziv era Vad を終了</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav、デスクトップの猫</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translation>押すと Dodav とチャットできます。メニューキーまたは Shift+F10 で、設定・アップデート・終了のメニューを開きます。</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav — クリックでチャット、右クリックでメニュー</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>記憶…</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav: %1</translation>
    </message>
</context>
<context>
    <name>QtSpeechEngine</name>
    <message>
        <source>The speech engine is starting…</source>
        <translation>音声エンジンを起動しています…</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>音声エンジンを起動できませんでした: %1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>オーディオ出力が見つかりませんでした。</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>聞き取りに使えるマイクがありません。</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>マイクが動作しなくなりました。</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>マイクを開けません。</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>デスクトップ通知を表示</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>Dodav がカレンダーの予定をお知らせします</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>しない</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>開始時</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 分前</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>独自のアラームがない予定をいつ通知するか</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>リマインダー</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translatorcomment>「スヌーズ」より分かりやすい「5 分後に再通知」としました。通知のボタンなので短めです。</translatorcomment>
        <translation>5 分後に再通知</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>チャットを開く</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>無題の予定</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>不在中に過ぎた予定: %1 (今日)</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>不在中に過ぎた予定: %2 の %1</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1 — 今日</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1 — まもなく開始</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 は 1 分後、%2 に始まります</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 は %2 分後、%3 に始まります</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 は %2 に始まります</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 は %2 に始まります</translation>
    </message>
</context>
<context>
    <name>ReplyTyper</name>
    <message>
        <source>Dodav: </source>
        <translation>Dodav: </translation>
    </message>
</context>
<context>
    <name>ServerWords</name>
    <message>
        <source>Ollama is not reachable. Open Ollama, then try again.</source>
        <translation>Ollama に接続できません。Ollama を開いてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>ローカルのチャットモデルがインストールされていません。次を実行してください: ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>%1 は Ollama にインストールされていません。`ollama pull %1` を実行するか、設定で別のモデルを選んでください。</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>Ollama からのメッセージ: %1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>Ollama から無効な応答が返されました: %1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>ゲートウェイのエラー: %1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>このビルドには Vercel AI Gateway のキーが含まれていません。</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>Vercel AI Gateway のアドレスは https:// で始める必要があります（暗号化なしの http はこのコンピュータ宛てのみ使えます）。</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>ゲートウェイにモデル %1 がありません。設定で別のモデルを選んでください。</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>%1 を使用中…</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>リクエストがキャンセルされました。</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>リクエストがタイムアウトしました。</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>サーバーの応答が %1 MiB を超えていました。</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>サーバーから 8 MiB を超えるメッセージが送られてきたため、スキップしました。</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>接続が閉じられました。</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>サーバーに接続していません。</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>停止しました。</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>サーバーが %1 秒以内に応答しませんでした。</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>サーバーからエラーが返されました: %1 (%2)</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>サーバーが使うプロトコルバージョン「%1」に、このアプリは対応していません (対応しているのは %2 です)。</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 を起動できませんでした: %2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>サーバーがクラッシュしました。</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>サーバーが終了しました (コード %1)。</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>サーバーがセッションを終了しました (HTTP 404)。</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>サーバーから HTTP %1 が返されました。</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>アップデートの確認中に問題が発生しました。</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>アップデート情報を読み取れませんでした。</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translation>アップデート情報に「%1」がありません。</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translation>アップデート情報の「%1」が無効です。</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>アップデートフィードのアドレスが指定されていないか、安全な (https) アドレスではありません。</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>アップデートサーバーから不正な応答が返されました (HTTP %1)。</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>アップデートのダウンロードアドレスが安全な (https) アドレスではありません。</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>未確認</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>許可されていません</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>許可済み</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>書き込みのみ</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>メモフォルダを選択</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>カレンダーフォルダを選択</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>音楽フォルダを選択</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (見つかりません)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>初回使用時に許可を求めます</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>許可は不要です</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>フォルダ: %1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Apple カレンダーはオフです</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>カレンダーはオフです</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music はオフです</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>ミュージックはオフです</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>カレンダーへのアクセスを要求中…</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>Apple カレンダーへのアクセスを許可しました</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>カレンダーへのアクセスを許可しました</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>カレンダーへのアクセスが許可されませんでした — システム設定を確認してください</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>カレンダーへのアクセスが許可されませんでした — もう一度オンにすると再度確認します</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>ミュージックへのアクセスを要求中…</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>Apple Music へのアクセスを許可しました</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>ミュージックへのアクセスを許可しました</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>ミュージックへのアクセスが許可されませんでした — システム設定を確認してください</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>ミュージックへのアクセスが許可されませんでした — もう一度オンにすると再度確認します</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>変更を破棄しました</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>あなたのキー (キーリングから)</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>あなたのキー (今回の実行中のみ): キーリングがありません</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>付属の利用制限付きキー</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>ゲートウェイキーが設定されていません。上に入力するか、「ローカルの Ollama」を選んでこのコンピュータで Ollama を実行してください。</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>キーリングに保存済み</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>今回の実行中のみ保持</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>ゲートウェイキーを貼り付け</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>キーリングなし: 今回の実行中のみ保持</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>ゲートウェイキーを削除しました</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>ゲートウェイ URL は %1 のような Web アドレスにしてください。</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>接続をテスト中…</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>カレンダーへのアクセスが許可されませんでした。もう一度確認するには「カレンダー」をオンにしてください。</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Connected · %1</source>
        <translation>接続済み · %1</translation>
    </message>
</context>
<context>
    <name>SettingsWindowView</name>
    <message>
        <source>Sky blue</source>
        <translation>スカイブルー</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>ラベンダー</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>ピンク</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>ミント</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>ピーチ</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>クリーム</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>チャコール</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>リボン</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>首輪</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>星</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translatorcomment>「Soft &amp; smooth」の絵柄名。「やわらかなめらか」も候補。</translatorcomment>
        <translation>なめらか</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translation>たまごっち風ドット</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Deziv era Vad の設定</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>デフォルト: Varur AV Uravava — あなたの秘密を盗んだりは絶対にしません。クラウドモードではチャットのテキストを選んだモデルの提供元に送ります。チャットを完全にローカルで行うには「ローカルの Ollama」を選んでください。</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>連携</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>Dodav がモデルに提供するのは、オンにした連携だけです。カレンダーの変更には、これまでどおりあなたからの明確な依頼が必要です。</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translation>保存してテスト</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>キーリングからキーを削除</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>インストール済みのモデルを自動選択</translation>
    </message>
    <message>
        <source>●  %1</source>
        <translation>●  %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>Brain</source>
        <translation>頭脳</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>ゲートウェイのモデル</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>ゲートウェイ URL</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API キー</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>認証</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>Ollama URL</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Ollama のモデル</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>猫の色</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>絵柄</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>アクセサリー</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Apple Notes</source>
        <translation>Apple メモ</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Apple Calendar</source>
        <translation>Apple カレンダー</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>カレンダー</translation>
    </message>
    <message>
        <source>Apple Music</source>
        <translation>Apple Music</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>ミュージック</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>選択…</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>%1 が使うフォルダを選択</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>新しい予定の追加先</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>話している間は、ショートカットかボタンを押し続けてください。</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>何も聞き取れませんでした。もう少しマイクに近づいて、もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>SpeechInputSection</name>
    <message>
        <source>Speech input</source>
        <translation>音声入力</translation>
    </message>
    <message>
        <source>Send after speaking</source>
        <translation>話し終えたら送信</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>聞き取り</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>チャットのショートカットか、チャット内のマイクボタンを押したまま話すと、メッセージを入力できます</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>エンドポイント欄が空のときのプレースホルダー。「ゲートウェイのエンドポイントをそのキーで使う」という意味と解釈しました。</translatorcomment>
        <translation>ゲートウェイのもの (そのキーを使用)</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>OpenAI 互換のアドレス (例: http://127.0.0.1:8080/v1)。空欄の場合はゲートウェイを使います</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>聞き取った内容を入力欄に残さず、すぐに送信します</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>ショートカットかボタンを押している間しか録音しません。話した内容は、書き起こしのため、選択した音声認識のエンドポイント (空欄の場合はゲートウェイ) に送信されます。録音が保存されることはありません。</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>エンドポイント</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>モデル</translation>
    </message>
</context>
<context>
    <name>SpeechOutputSection</name>
    <message>
        <source>Voice</source>
        <translatorcomment>セクション見出しと音声の選択欄のラベルの両方に使われるため、どちらにも合う「音声」としました。</translatorcomment>
        <translation>音声</translation>
    </message>
    <message>
        <source>Read replies aloud</source>
        <translation>返事を読み上げる</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>返事が届くたびに猫が読み上げます</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>エンジン</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>読み上げ速度</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>試す</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>この設定で文を 1 つ読み上げます</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>読み上げの音声は、このコンピュータ上でデスクトップ標準の音声エンジンが生成するため、外部に送信されることはありません。</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>こんにちは! こんなふうに返事を読み上げますね。</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>このビルドでは音声を使用できません。</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>デフォルト</translation>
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
        <translation>Dodav がカレンダーを確認しています</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>今度はカレンダーを確認しています</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>Dodav がカレンダーに予定を追加しています</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>今度はカレンダーに予定を追加しています</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>Dodav が Apple Music と話しています</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>今度は Apple Music と話しています</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>Dodav が音楽プレーヤーと話しています</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>今度は音楽プレーヤーと話しています</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>Dodav が Apple のメモに書き込んでいます</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>今度は Apple のメモに書き込んでいます</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>Dodav がメモに書き込んでいます</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>今度はメモに書き込んでいます</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>Dodav が Apple のメモを更新しています</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>今度は Apple のメモを更新しています</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>Dodav がメモを更新しています</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>今度はメモを更新しています</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>Dodav がそれを記憶に保存しています</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>今度はそれを記憶に保存しています</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>Dodav が見た目を変えています</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>今度は見た目を変えています</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>Dodav がツールを使っています</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>今度はツールを使っています</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 は 1 MiB を超えています。</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>ツールサーバーファイルが正しい JSON ではありません (%1 文字目: %2)。</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>ツールサーバーファイルに &quot;mcpServers&quot; オブジェクトがありません。</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>サーバー「%1」がオブジェクトではありません。</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1: 使えるのは https のアドレスか、このコンピュータ上の http のアドレスだけです。</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1: &quot;command&quot; も &quot;url&quot; も指定されていません。</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>%1 に %2 の実行を許可しますか?</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>サーバーによると、このツールは何かを変更または削除する可能性があります。

</translation>
    </message>
    <message>
        <source>Arguments:
%1</source>
        <translation>引数:
%1</translation>
    </message>
    <message>
        <source>Allow Once</source>
        <translation>1 回だけ許可</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>常に許可</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>許可しない</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>引数はありません。</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>ツールサーバー</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>ツールサーバーファイルに追加したプログラムが、Dodav に新しいツールを提供します。サーバーのツールを初めて実行する前に、Dodav が確認します。</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>設定ファイルを開く</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>再読み込み</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>起動中…</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>準備完了 (ツール %n 個)</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗: %1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>ツールサーバーは設定されていません。</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>ツールサーバーファイルでオフになっています。</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>ツールの実行前にもう一度確認</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>音声認識サービスにキーが拒否されました。設定で確認してください。</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>音声認識サービスで扱うには長すぎました。もっと短いメッセージでお試しください。</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>音声認識サービスからエラー %1 が返されました。</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>音声認識用のゲートウェイキーがありません。設定でキーを追加するか、音声認識のエンドポイントを選んでください。</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>キーを送信するには、ゲートウェイのアドレスが https:// で始まっている必要があります。</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>音声認識のエンドポイントが Web アドレスではありません。設定で確認してください。</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>音声認識サービスが時間内に応答しませんでした。</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>音声認識サービスの応答を読み取れませんでした。</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>%1 の音声認識サービスに接続できません。</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>Dodav は最新です</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>バージョン %1 (ビルド %2) を使用中です。ささやかな勝利のゴロゴロ。</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>このアップデートには新しいバージョンの macOS が必要です。</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>Dodav はアップデートを確認できませんでした</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

あとでもう一度お試しください。</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>このビルドではアップデートが設定されていません</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>この Deziv era Vad はアップデートフィードなしでビルドされているため、新しいバージョンを確認できません。アップデートはパッケージマネージャか、ダウンロード元から入手してください。</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 が利用可能です</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>%1 を使用中です。公証済みの新しい DMG をダウンロードし、Dodav を「アプリケーション」にドラッグしてこのバージョンと置き換えてください。</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>%1 を使用中です。ダウンロードページから新しいバージョンを入手し、このバージョンと置き換えてインストールしてください。</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>アップデートをダウンロード</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>ダウンロードページを開く</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>あとで</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
