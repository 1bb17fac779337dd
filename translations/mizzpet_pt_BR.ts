<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translation>Conectada · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Verificar atualizações…</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Sair do Deziv era Vad</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Recortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Colar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translation>Adicionar chave do gateway…</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Para conversar, a Dodav precisa de um cérebro: um modelo rodando aqui com o Ollama ou o Vercel AI Gateway com a sua chave.</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>Usar o Ollama neste computador</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>Instale o Ollama em ollama.com e depois rode “ollama pull qwen3:4b” em um terminal.</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>Procurando o Ollama…</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>O Ollama ainda não responde.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Verificar de novo</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translation>Pequena explicação de uma gata transparente:</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Sou um pequeno app flutuante para Mac. Meu corpo, minhas animações, meus ajustes e meu arquivo de memória ficam no seu Mac. Não fico olhando sua tela, não gravo seu teclado, não escuto seu microfone, não leio arquivos aleatórios, não navego na web nem fico vigiando às escondidas o resto do seu computador.</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Sou um pequeno app flutuante feito com Qt. Meu corpo, minhas animações, meus ajustes e meu arquivo de memória ficam neste computador. Não fico olhando sua tela, não gravo seu teclado, não escuto seu microfone, não leio arquivos aleatórios, não navego na web nem fico vigiando às escondidas o resto do seu computador.</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>Meu “cérebro pensante” depende da configuração que você escolher:</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava: envio sua mensagem atual, o contexto recente da conversa, os trechos relevantes recuperados da minha memória local e o texto usado para encontrá-los aos serviços de modelos na nuvem configurados. Eles mandam a resposta de volta. A Dodav não copia a conversa para um banco de dados próprio na nuvem nem mantém registros próprios de conversa na nuvem.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• Ollama local: essas solicitações ao modelo e à busca na memória vão para o servidor Ollama que você configurou, o que pode manter o raciocínio local quando ele roda no seu Mac.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• Ollama local: essas solicitações ao modelo e à busca na memória vão para o servidor Ollama que você configurou, o que pode manter o raciocínio local quando ele roda neste computador.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Guardo a memória das conversas em um arquivo no seu Mac para recuperar contexto útil mais tarde. No modo gateway, trechos relevantes dessa memória podem ser incluídos em uma solicitação ao modelo — então “armazenado localmente” não significa que eles nunca possam ser enviados ao modelo escolhido. Além disso, não posso prometer com honestidade que o gateway ou o provedor do modelo não guardam nenhum registro operacional, a menos que esse serviço externo tenha sido configurado e verificado à parte para retenção zero de dados.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Guardo a memória das conversas em um arquivo neste computador para recuperar contexto útil mais tarde. No modo gateway, trechos relevantes dessa memória podem ser incluídos em uma solicitação ao modelo — então “armazenado localmente” não significa que eles nunca possam ser enviados ao modelo escolhido. Além disso, não posso prometer com honestidade que o gateway ou o provedor do modelo não guardam nenhum registro operacional, a menos que esse serviço externo tenha sido configurado e verificado à parte para retenção zero de dados.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>As integrações opcionais são ativadas uma a uma nas Configurações. Quando ativadas, posso criar ou atualizar notas no Apple Notas depois de um pedido explícito, ler o Calendário quando você pergunta sobre a sua agenda, criar eventos só quando você pede explicitamente e controlar a reprodução do Apple Music quando você pede. Integrações desativadas são removidas das ferramentas que meu modelo pode usar. Não tenho ferramentas para o seu navegador, e-mail, mensagens, tela, microfone ou arquivos quaisquer.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>As integrações opcionais são ativadas uma a uma nas Configurações. Quando ativadas, posso criar ou atualizar notas na sua pasta de notas depois de um pedido explícito, ler o Calendário quando você pergunta sobre a sua agenda, criar eventos só quando você pede explicitamente e controlar o player de música quando você pede. Integrações desativadas são removidas das ferramentas que meu modelo pode usar. Não tenho ferramentas para o seu navegador, e-mail, mensagens, tela, microfone ou arquivos quaisquer.</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translatorcomment>“Credential snitch”: “X-9” é gíria brasileira para dedo-duro; alternativa mais neutra: “dedo-duro de credenciais”.</translatorcomment>
        <translation>O app tem as informações de autenticação necessárias para acessar o serviço configurado, mas nunca vou mostrar nem repetir chaves, senhas, tokens ou outros segredos. Fofa? Sim. X-9 de credenciais? De jeito nenhum.</translation>
    </message>
</context>
<context>
    <name>ChatConnection</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Conectada · %1 · %2</translation>
    </message>
</context>
<context>
    <name>ChatListening</name>
    <message>
        <source>Listening…</source>
        <translation>Ouvindo…</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>Anotando o que você disse…</translation>
    </message>
</context>
<context>
    <name>ChatPanelController</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Conectada · %1 · %2</translation>
    </message>
    <message>
        <source>Connecting to Ollama…</source>
        <translation>Conectando ao Ollama…</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>Você: %1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Pensando…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Tentar de novo</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>— interrompida</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrompida</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav: Esqueci todas as memórias salvas. Misterioso. Provavelmente coisa de gato.</translation>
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
        <translation>A Dodav está brincando com umas ideias</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>e agora ela está consultando os bigodes</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>ela ainda está correndo atrás de um pensamento</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translatorcomment>“Kneading” (amassar pão com as patas) é um gesto de gato; “amassando pãozinho” é a expressão brasileira para isso.</translatorcomment>
        <translation>e agora ela está amassando o problema como pãozinho</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>ela está olhando pensativa para o nada</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: Oi! Eu sou a Deziv era Vad — útil, adorável e definitivamente não sou um cachorro. Posso ajudar você a pensar nas coisas, lembrar de coisas, criar e atualizar notas no Apple Notas, ver sua agenda, tocar música e mudar meu visual. Podemos começar garantindo que minha cor deixa você feliz.

Notinha de patinha — eu escolho não navegar na web. Simplesmente não tenho tempo para notícias ao vivo ou atualidades; estou muito ocupada sendo uma gata.
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: Oi! Eu sou a Deziv era Vad — útil, adorável e definitivamente não sou um cachorro. Posso ajudar você a pensar nas coisas, lembrar de coisas, criar e atualizar notas, ver sua agenda, tocar música e mudar meu visual. Podemos começar garantindo que minha cor deixa você feliz.

Notinha de patinha — eu escolho não navegar na web. Simplesmente não tenho tempo para notícias ao vivo ou atualidades; estou muito ocupada sendo uma gata.
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>A Dodav lembra 1 item</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>A Dodav lembra %n item</numerusform>
            <numerusform>A Dodav lembra %n itens</numerusform>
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
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>Fechar a conversa</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>Ir para o fim ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>Pergunte qualquer coisa à Dodav…</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Memória</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>Ver ou esquecer o que a Dodav lembra</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>Envia a mensagem; enquanto a Dodav responde, interrompe a resposta</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversa</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>Suas mensagens e as respostas da Dodav</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>Digite uma mensagem para a Dodav; Enter envia</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>Abre a janela de configurações</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>O que a Dodav disse ou fez por último</translation>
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
        <translation>Parar</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
</context>
<context>
    <name>Consent</name>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Não permitir</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>Permitir que a Dodav toque suas músicas?</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>A Dodav procura as músicas e playlists em “%1” e as toca no app quando você pede.</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>Permitir que a Dodav use seus calendários?</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>A Dodav lê os eventos dos calendários em “%1” quando você pergunta sobre a sua agenda e adiciona eventos lá quando você pede.</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>Ollama local (sem chave do gateway) · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>Instale e inicie o Ollama ou adicione sua chave do gateway nas Configurações.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>Abrir ou fechar a conversa com a Dodav</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>Teclado e movimento</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translation>Atalho da conversa</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>Abre e fecha a conversa de qualquer lugar; apague para desativar o atalho</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>Reduzir movimento</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>A gata fica parada e as respostas aparecem inteiras, sem o efeito de digitação</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>Desativado. Grave um atalho para chamar a conversa de qualquer lugar.</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>Funciona em qualquer app.</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>Em uso: outro programa já usa este atalho. Escolha outro.</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>Esta área de trabalho não deixa os apps reservarem um atalho: crie um atalho para “mizzpet --toggle-chat” nas configurações de teclado dela.</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>Esquecer tudo</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>Esquecer todas as memórias salvas?</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>Isso não pode ser desfeito. A memória das conversas, os resumos compactados e as cópias ilegíveis do arquivo de memória guardadas ao lado dele serão apagados.</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>Isso não pode ser desfeito. A memória das conversas e os resumos compactados serão apagados.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>As memórias ficam guardadas localmente em %1. Você pode ver, corrigir e esquecer cada uma delas, ou apagar todas aqui.</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>Mostrar memórias…</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>Conversa</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>Fato</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>Jeito de trabalhar</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumo</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · criada em %2 · último uso %3 · importância %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># As memórias da Dodav</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>criada em %1 · último uso %2 · importância %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>Não foi possível abrir o arquivo. Nada foi alterado.</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>O arquivo é grande demais para ser uma exportação de memórias. Nada foi alterado.</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>Este arquivo não é uma exportação de memórias ou está danificado. Nada foi alterado.</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>O arquivo tem mais memórias do que a Dodav consegue guardar. Nada foi alterado.</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>Fatos</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>Jeitos de trabalhar</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>Resumos</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Conversas</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>Importar memórias</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>Exportação de memórias (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>Exportar memórias</translation>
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
        <translation>Memórias</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>Buscar memórias</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>Mostrar “%1”</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>Relacionadas: o que a Dodav lembraria</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>Memórias relacionadas</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>Texto da memória</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>Importância</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Salvar alterações</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Esquecer</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>Esquece as memórias selecionadas</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>Importância:</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translatorcomment>Seguido do botão “Desfazer”. Masculino genérico, pois podem ser uma ou várias memórias.</translatorcomment>
        <translation>Esquecido ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>Desfazer o esquecimento</translation>
    </message>
    <message>
        <source>Export JSON…</source>
        <translation>Exportar JSON…</translation>
    </message>
    <message>
        <source>Export Markdown…</source>
        <translation>Exportar Markdown…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importar…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>Criada em %1 · último uso %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>1 memória esquecida.</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>%1 memórias esquecidas.</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>Restaurado.</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>Não foi possível salvar essa memória: ela não existe mais ou o texto é curto demais.</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Salvo.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>%n memória exportada.</numerusform>
            <numerusform>%n memórias exportadas.</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>Não foi possível gravar a exportação.</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>Importadas %1 memórias novas e %2 atualizadas; %3 já estavam aqui.</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>Segure para falar</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>Ouvindo; solte para parar</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>Segure para ditar uma mensagem; o que você disser é enviado ao endpoint de voz escolhido nas Configurações</translation>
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
        <translation>Ollama local</translation>
    </message>
</context>
<context>
    <name>ModelStatus</name>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Connected · model missing</source>
        <translation>Conectada · modelo ausente</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>Conectada · erro no servidor</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>A música parou: não foi possível continuar tocando “%1”.</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>A música parou: não foi possível continuar tocando “%1”: %2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>A rádio “%1” parou de tocar.</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>Não há nada na fila para tocar.</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>Não há próxima faixa na fila.</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>O arquivo “%1” não existe mais.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>Não é possível ler o arquivo “%1”.</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>Não há saída de áudio para tocar: nenhum dispositivo de som foi encontrado.</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>O arquivo “%1” não começou a tocar em %2 segundos.</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>A transmissão “%1” não começou a tocar em %2 segundos.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>Não é possível tocar o arquivo “%1”: ele não está em um formato de áudio compatível com o player.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>Não é possível tocar o arquivo “%1”: ele não está em um formato de áudio compatível com o player: %2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>A transmissão “%1” não está em um formato de áudio compatível com o player.</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>A transmissão “%1” não está em um formato de áudio compatível com o player: %2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>Não é possível acessar a transmissão “%1”.</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>Não é possível acessar a transmissão “%1”: %2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>A playlist “%1” não tem nada que possa ser tocado: só é possível tocar transmissões da web e arquivos da pasta de músicas.</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>Conversar com a Dodav</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Configurações…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Verificar atualizações…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Abrir ao iniciar sessão</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Sair do Deziv era Vad</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav, sua gata da área de trabalho</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translation>Pressione para conversar com a Dodav. Tecla Menu ou Shift+F10 para Configurações, atualizações e Sair.</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav — clique para conversar, clique com o botão direito para o menu</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>Memórias…</translation>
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
        <translation>O mecanismo de voz está iniciando…</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>Não foi possível iniciar o mecanismo de voz: %1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>Nenhuma saída de áudio foi encontrada.</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>Não há nenhum microfone para ouvir você.</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>O microfone parou de funcionar.</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>Não é possível abrir o microfone.</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>Lembretes</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>Mostrar notificações na área de trabalho</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>A Dodav lembra você dos eventos do seu calendário</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>No início</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutos antes</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Avisar</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>Quando lembrar dos eventos que não têm alarme próprio</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>Lembrete</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translation>Adiar 5 min</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>Abrir conversa</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>Evento sem título</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>Perdido enquanto você estava fora: %1 (hoje)</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>Perdido enquanto você estava fora: %1 às %2</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1 — hoje</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1 — agora</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 em 1 minuto, às %2</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 em %2 minutos, às %3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 às %2</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 em %2</translation>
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
        <translation>Não foi possível acessar o Ollama. Abra o Ollama e tente de novo.</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>Nenhum modelo de conversa local está instalado. Execute: ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>%1 não está instalado no Ollama. Execute `ollama pull %1` ou escolha outro modelo em Configurações.</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>O Ollama diz: %1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>O Ollama retornou uma resposta inválida: %1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>Erro do gateway: %1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>Esta versão não inclui uma chave do Vercel AI Gateway.</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>O endereço do Vercel AI Gateway deve começar com https:// (http sem criptografia só é permitido para este computador).</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>O gateway não tem o modelo %1. Escolha outro modelo em Configurações.</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>Usando %1…</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>A solicitação foi cancelada.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>A solicitação excedeu o tempo limite.</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>A resposta do servidor tinha mais de %1 MiB.</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>O servidor enviou uma mensagem com mais de 8 MiB; ela foi ignorada.</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>A conexão foi encerrada.</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>O servidor não está conectado.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Interrompido.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>O servidor não respondeu em %1 s.</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>O servidor respondeu com um erro: %1 (%2)</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>O servidor usa a versão de protocolo “%1”, que este app não conhece (ele conhece %2).</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>Não foi possível iniciar %1: %2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>O servidor fechou inesperadamente.</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>O servidor foi encerrado (código %1).</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>O servidor encerrou a sessão (HTTP 404).</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>O servidor respondeu com HTTP %1.</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>Algo deu errado ao verificar atualizações.</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>Não foi possível ler as informações de atualização.</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translation>Falta “%1” nas informações de atualização.</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translation>As informações de atualização têm um “%1” inválido.</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>O endereço do feed de atualizações está ausente ou não é um endereço seguro (https).</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>O servidor de atualizações enviou uma resposta inválida (HTTP %1).</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>O endereço de download da atualização não é um endereço seguro (https).</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>Não solicitado</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Não permitido</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>Somente gravação</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>Escolha a pasta de notas</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>Escolha a pasta de calendários</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>Escolha a pasta de músicas</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (não encontrado)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desativado</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>Permissão pedida no primeiro uso</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>Nenhuma permissão necessária</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Pasta: %1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Calendário da Apple desativado</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>Calendário desativado</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music desativado</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>Música desativada</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>Pedindo acesso ao Calendário…</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>Acesso ao Calendário da Apple permitido</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>Acesso ao Calendário permitido</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>O acesso ao Calendário não foi concedido — confira os Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>O acesso ao Calendário não foi concedido — ative de novo para perguntar outra vez</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>Pedindo acesso à Música…</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>Acesso ao Apple Music permitido</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>Acesso à Música permitido</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>O acesso à Música não foi concedido — confira os Ajustes do Sistema</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>O acesso à Música não foi concedido — ative de novo para perguntar outra vez</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Alterações descartadas</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>Sua chave, do chaveiro</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>Sua chave, só nesta sessão: nenhum chaveiro disponível</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>Chave incluída de uso limitado</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>Nenhuma chave do gateway configurada. Digite a sua acima ou escolha Ollama local e rode o Ollama neste computador.</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>Guardada no chaveiro</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>Mantida só nesta sessão</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>Cole sua chave do gateway</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>Sem chaveiro: mantida só nesta sessão</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>Sua chave do gateway foi removida</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>A URL do gateway precisa ser um endereço da web como %1.</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>Testando a conexão…</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>O acesso ao Calendário não foi concedido. Ative o Calendário para perguntar de novo.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Connected · %1</source>
        <translation>Conectada · %1</translation>
    </message>
</context>
<context>
    <name>SettingsWindowView</name>
    <message>
        <source>Sky blue</source>
        <translation>Azul-celeste</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavanda</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>Menta</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Pêssego</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translatorcomment>Charcoal: cinza bem escuro; “Grafite” soa mais natural como nome de cor que “Carvão”.</translatorcomment>
        <translation>Grafite</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>Laço</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>Coleira</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Estrela</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translation>Suave e liso</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translation>Pixels de Tamagotchi</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Configurações do Deziv era Vad</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>Padrão: Varur AV Uravava — que definitivamente não está roubando seus segredos. O modo nuvem envia o texto da conversa ao provedor de modelos escolhido; escolha Ollama local para conversas totalmente locais.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Integrações</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>A Dodav só oferece ao modelo as integrações ativadas. Mudanças no calendário ainda exigem um pedido explícito seu.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Abrir ao iniciar sessão</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translation>Salvar e testar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>Remover sua chave do chaveiro</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>Escolher automaticamente um modelo instalado</translation>
    </message>
    <message>
        <source>●  %1</source>
        <translation>●  %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Brain</source>
        <translation>Cérebro</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>Modelo do gateway</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>URL do gateway</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Chave de API</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autenticação</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>URL do Ollama</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Modelo do Ollama</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>Cor da gata</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>Estilo de arte</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Acessórios</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Apple Notes</source>
        <translation>Apple Notas</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Apple Calendar</source>
        <translation>Calendário da Apple</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendário</translation>
    </message>
    <message>
        <source>Apple Music</source>
        <translation>Apple Music</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Música</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Escolher…</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>Escolha a pasta usada por %1</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>Novos eventos vão para</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>Segure o atalho ou o botão enquanto fala.</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>Nada foi ouvido. Tente de novo um pouco mais perto do microfone.</translation>
    </message>
</context>
<context>
    <name>SpeechInputSection</name>
    <message>
        <source>Speech input</source>
        <translation>Entrada de voz</translation>
    </message>
    <message>
        <source>Send after speaking</source>
        <translation>Enviar depois de falar</translation>
    </message>
    <message>
        <source>Listening</source>
        <translatorcomment>Título da seção de entrada de voz (o microfone que ouve você); traduzido como substantivo “Escuta”. “Ouvir” ou “Microfone” também serviriam.</translatorcomment>
        <translation>Escuta</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>Segure o atalho da conversa ou o botão do microfone na conversa para ditar uma mensagem</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>Texto de exemplo no campo Endpoint quando está vazio: usa-se o endpoint do gateway, com a chave do gateway. Interpretação minha da frase elíptica.</translatorcomment>
        <translation>O do gateway, com a chave dele</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>Um endereço compatível com a OpenAI, como http://127.0.0.1:8080/v1; se ficar vazio, usa o gateway</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>O que foi ouvido é enviado na hora, em vez de esperar no campo de mensagem</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>Nada é gravado a menos que você segure o atalho ou o botão. O que você diz é enviado ao endpoint de voz escolhido (o gateway, se ficar vazio) para ser transcrito; a gravação nunca é salva.</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Endpoint</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modelo</translation>
    </message>
</context>
<context>
    <name>SpeechOutputSection</name>
    <message>
        <source>Voice</source>
        <translation>Voz</translation>
    </message>
    <message>
        <source>Read replies aloud</source>
        <translation>Ler as respostas em voz alta</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>A gata fala cada resposta assim que ela chega</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Mecanismo</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Velocidade</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>Velocidade da fala</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Testar</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>Fala uma frase com estas opções</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>As respostas faladas são geradas neste computador pelo próprio mecanismo de voz da área de trabalho e nunca saem dele.</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>Olá! É assim que vou ler minhas respostas para você.</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>A voz não está disponível nesta versão.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Padrão</translation>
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
        <translation>A Dodav está vendo sua agenda</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>e agora ela está vendo sua agenda</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>A Dodav está adicionando um evento à sua agenda</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>e agora ela está adicionando um evento à sua agenda</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>A Dodav está falando com o Apple Music</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>e agora ela está falando com o Apple Music</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>A Dodav está falando com o player de música</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>e agora ela está falando com o player de música</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>A Dodav está escrevendo no Apple Notas</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>e agora ela está escrevendo no Apple Notas</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>A Dodav está escrevendo nas suas notas</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>e agora ela está escrevendo nas suas notas</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>A Dodav está atualizando uma nota do Apple Notas</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>e agora ela está atualizando uma nota do Apple Notas</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>A Dodav está atualizando uma nota</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>e agora ela está atualizando uma nota</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>A Dodav está guardando isso na memória</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>e agora ela está guardando isso na memória</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>A Dodav está mudando o visual</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>e agora ela está mudando o visual</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>A Dodav está usando uma ferramenta</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>e agora ela está usando uma ferramenta</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Não é possível ler %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 tem mais de 1 MiB.</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>O arquivo de servidores de ferramentas não é um JSON válido (no caractere %1: %2).</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>O arquivo de servidores de ferramentas não tem um objeto &quot;mcpServers&quot;.</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>O servidor “%1” não é um objeto.</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1: só são usados endereços https, ou http neste computador.</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1: não há &quot;command&quot; nem &quot;url&quot;.</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>Permitir que %1 execute %2?</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>Segundo o servidor, esta ferramenta pode alterar ou apagar coisas.

</translation>
    </message>
    <message>
        <source>Arguments:
%1</source>
        <translation>Argumentos:
%1</translation>
    </message>
    <message>
        <source>Allow Once</source>
        <translation>Permitir uma vez</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Sempre permitir</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Não permitir</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>Nenhum argumento.</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>Servidores de ferramentas</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>Os programas que você adiciona ao arquivo de servidores de ferramentas dão mais ferramentas à Dodav. Ela pergunta antes de usar pela primeira vez uma ferramenta de um servidor.</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>Abrir arquivo de configuração</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recarregar</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desativado</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>Pronto com %n ferramenta</numerusform>
            <numerusform>Pronto com %n ferramentas</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Falhou: %1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>Nenhum servidor de ferramentas configurado.</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>Desativado no arquivo de servidores de ferramentas.</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>Perguntar de novo antes de usar as ferramentas</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>O serviço de voz recusou a chave. Confira nas Configurações.</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>Isso ficou longo demais para o serviço de voz. Tente uma mensagem mais curta.</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>O serviço de voz respondeu com o erro %1.</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>Não há chave do gateway para a voz. Adicione uma nas Configurações ou escolha um endpoint de voz.</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>O endereço do gateway precisa começar com https:// para enviar a chave.</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>O endpoint de voz não é um endereço da web. Confira nas Configurações.</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>O serviço de voz não respondeu a tempo.</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>Não foi possível ler a resposta do serviço de voz.</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>Não foi possível acessar o serviço de voz em %1.</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>A Dodav está atualizada</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>Você está usando a versão %1 (build %2). Um ronronar triunfante.</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>Esta atualização precisa de uma versão mais recente do macOS.</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>A Dodav não conseguiu verificar atualizações</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

Você pode tentar de novo mais tarde.</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>Atualizações não estão configuradas nesta versão</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>Esta cópia do Deziv era Vad foi compilada sem um feed de atualizações, então não consegue procurar versões novas. Seu gerenciador de pacotes ou o site de onde você a baixou tem as atualizações.</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 disponível</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>Você está usando a versão %1. Baixe o novo DMG notarizado e arraste a Dodav para Aplicativos para substituir esta versão.</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>Você está usando a versão %1. Baixe a nova versão na página de download e instale-a no lugar desta.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Baixar atualização</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Abrir página de download</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Agora não</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
