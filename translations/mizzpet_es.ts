<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translatorcomment>Femenino por Dodav (la gata), que es quien está conectada.</translatorcomment>
        <translation>Conectada · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Salir de Deziv era Vad</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cortar</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translatorcomment>«gateway» se deja en inglés (término habitual en el sector y parte del nombre del producto); «pasarela» sería la alternativa.</translatorcomment>
        <translation>Añadir una clave del gateway…</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Para charlar, Dodav necesita un cerebro: un modelo que funcione aquí con Ollama, o el Vercel AI Gateway con tu clave.</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>Usar Ollama en este equipo</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>Instala Ollama desde ollama.com y luego ejecuta «ollama pull qwen3:4b» en una terminal.</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>Buscando Ollama…</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>Ollama aún no responde.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Comprobar de nuevo</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translation>Pequeña explicación de una gata transparente:</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Soy una pequeña app flotante para Mac. Mi cuerpo, mis animaciones, mis ajustes y mi archivo de memoria están en tu Mac. No miro tu pantalla, no grabo tu teclado, no escucho tu micrófono, no leo archivos al azar, no navego por la web ni vigilo a escondidas el resto de tu equipo.</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Soy una pequeña app flotante hecha con Qt. Mi cuerpo, mis animaciones, mis ajustes y mi archivo de memoria están en este equipo. No miro tu pantalla, no grabo tu teclado, no escucho tu micrófono, no leo archivos al azar, no navego por la web ni vigilo a escondidas el resto de tu equipo.</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>Mi «cerebro pensante» depende del ajuste que elijas:</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava: envío tu mensaje actual, el contexto reciente del chat, los fragmentos relevantes que recupero de mi memoria local y el texto usado para encontrarlos a los servicios de modelos en la nube configurados. Ellos devuelven la respuesta. Dodav no copia la conversación en una base de datos propia en la nube ni guarda registros de chat propios en la nube.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• Ollama local: esas peticiones al modelo y a la búsqueda en memoria van en su lugar al servidor de Ollama que configuraste, lo que puede mantener el razonamiento en local si se ejecuta en tu Mac.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• Ollama local: esas peticiones al modelo y a la búsqueda en memoria van en su lugar al servidor de Ollama que configuraste, lo que puede mantener el razonamiento en local si se ejecuta en este equipo.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Guardo la memoria de las conversaciones en un archivo de tu Mac para recuperar después el contexto útil. En el modo gateway, partes relevantes de esa memoria pueden incluirse en una petición al modelo; así que «guardado en local» no significa que nunca puedan enviarse al modelo elegido. Además, no puedo prometer con honestidad que el gateway o el proveedor del modelo no guarden ningún registro operativo, salvo que ese servicio externo se haya configurado y verificado aparte para no retener datos.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Guardo la memoria de las conversaciones en un archivo de este equipo para recuperar después el contexto útil. En el modo gateway, partes relevantes de esa memoria pueden incluirse en una petición al modelo; así que «guardado en local» no significa que nunca puedan enviarse al modelo elegido. Además, no puedo prometer con honestidad que el gateway o el proveedor del modelo no guarden ningún registro operativo, salvo que ese servicio externo se haya configurado y verificado aparte para no retener datos.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Las integraciones opcionales se activan una a una en Ajustes. Cuando están activadas, puedo crear o actualizar notas de Apple Notas si me lo pides expresamente, leer el Calendario cuando preguntas por tu agenda, crear eventos solo cuando me lo pides expresamente y controlar la reproducción de Apple Music cuando me lo pides. Las integraciones desactivadas se quitan de las herramientas que mi modelo puede usar. No tengo herramientas para tu navegador, correo, mensajes, pantalla, micrófono ni archivos cualesquiera.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Las integraciones opcionales se activan una a una en Ajustes. Cuando están activadas, puedo crear o actualizar notas en tu carpeta de notas si me lo pides expresamente, leer el Calendario cuando preguntas por tu agenda, crear eventos solo cuando me lo pides expresamente y controlar el reproductor de música cuando me lo pides. Las integraciones desactivadas se quitan de las herramientas que mi modelo puede usar. No tengo herramientas para tu navegador, correo, mensajes, pantalla, micrófono ni archivos cualesquiera.</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translatorcomment>«credential snitch» adaptado como «chivata de credenciales» (coloquial de España; en Latinoamérica «soplona»).</translatorcomment>
        <translation>La app tiene los datos de autenticación que necesita para llegar a su servicio configurado, pero nunca mostraré ni repetiré claves, contraseñas, tokens ni otros secretos. ¿Adorable? Sí. ¿Chivata de credenciales? Ni hablar.</translation>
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
        <translation>Escuchando…</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>Escribiendo lo que has dicho…</translation>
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
        <translation>Conectando con Ollama…</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>Tú: %1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Pensando…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Reintentar</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>— detenida</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenida</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav: He olvidado todos los recuerdos guardados. Misterioso. Seguramente cosas de gatos.</translation>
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
        <translation>Dodav le está dando vueltas a unas ideas</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>y ahora consulta a sus bigotes</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>sigue persiguiendo una idea</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translation>y ahora está amasando el problema</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>se queda mirando pensativa al vacío</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: ¡Hola! Soy Deziv era Vad: útil, adorable y, desde luego, no un perro. Puedo ayudarte a pensar las cosas, recordar cosas, crear y actualizar notas de Apple Notas, consultar tu calendario, poner música y cambiar mi aspecto. Podríamos empezar asegurándonos de que mi color te hace feliz.

Notita de patita: elijo no navegar por la web. Sencillamente no tengo tiempo para la actualidad ni los sucesos en directo; estoy muy ocupada siendo una gata.
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: ¡Hola! Soy Deziv era Vad: útil, adorable y, desde luego, no un perro. Puedo ayudarte a pensar las cosas, recordar cosas, crear y actualizar notas, consultar tu calendario, poner música y cambiar mi aspecto. Podríamos empezar asegurándonos de que mi color te hace feliz.

Notita de patita: elijo no navegar por la web. Sencillamente no tengo tiempo para la actualidad ni los sucesos en directo; estoy muy ocupada siendo una gata.
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>Dodav recuerda 1 elemento</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>Dodav recuerda %n elemento</numerusform>
            <numerusform>Dodav recuerda %n elementos</numerusform>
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
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>Cerrar el chat</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>Ir al final ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>Pregúntale a Dodav lo que quieras…</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Memoria</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>Ver u olvidar lo que Dodav recuerda</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Enviar</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>Envía el mensaje; mientras Dodav responde, detiene la respuesta</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversación</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>Tus mensajes y las respuestas de Dodav</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>Escribe un mensaje a Dodav; Intro lo envía</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>Abre la ventana de ajustes</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>Lo último que Dodav dijo o hizo</translation>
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
        <translation>Detener</translation>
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
        <translation>No permitir</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>¿Permitir que Dodav reproduzca tu música?</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>Dodav busca las canciones y listas de reproducción en «%1» y las reproduce en la app cuando se lo pides.</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>¿Permitir que Dodav use tus calendarios?</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>Dodav lee los eventos de los calendarios en «%1» cuando preguntas por tu agenda, y añade eventos allí cuando se lo pides.</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>Ollama local (sin clave del gateway) · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>Instala e inicia Ollama, o añade tu clave del gateway en Ajustes.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>Abrir o cerrar el chat con Dodav</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>Teclado y movimiento</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translation>Atajo del chat</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>Abre y cierra el chat desde cualquier sitio; bórralo para desactivar el atajo</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>Reducir movimiento</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>La gata se queda quieta y las respuestas aparecen completas en vez de escribirse letra a letra</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>Desactivado. Graba un atajo para abrir el chat desde cualquier sitio.</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>Funciona desde cualquier app.</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>Ocupado: otro programa ya usa este atajo. Elige otro.</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>Este escritorio no deja que las apps reserven un atajo: asigna en su lugar un atajo a «mizzpet --toggle-chat» en sus ajustes de teclado.</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>Olvidarlo todo</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>¿Olvidar todos los recuerdos guardados?</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>No se puede deshacer. Se borrarán la memoria de las conversaciones, los resúmenes comprimidos y las copias ilegibles del archivo de memoria apartadas junto a él.</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>No se puede deshacer. Se borrarán la memoria de las conversaciones y los resúmenes comprimidos.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>Los recuerdos se guardan localmente en %1. Puedes verlos, corregirlos y olvidarlos uno a uno, o borrarlos todos aquí.</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>Ver recuerdos…</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>Conversación</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>Dato</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>Forma de trabajar</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · creado %2 · último uso %3 · importancia %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># Los recuerdos de Dodav</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>creado %1 · último uso %2 · importancia %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>No se pudo abrir el archivo. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>El archivo es demasiado grande para ser una exportación de recuerdos. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>Este archivo no es una exportación de recuerdos o está dañado. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>El archivo contiene más recuerdos de los que Dodav puede guardar. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>Datos</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>Formas de trabajar</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>Resúmenes</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Conversaciones</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>Importar recuerdos</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>Exportación de recuerdos (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>Exportar recuerdos</translation>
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
        <translation>Recuerdos</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>Buscar recuerdos</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>Mostrar «%1»</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>Relacionados: lo que Dodav recordaría</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>Recuerdos relacionados</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>Texto del recuerdo</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>Importancia</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Guardar cambios</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Olvidar</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>Olvida los recuerdos seleccionados</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Tipo:</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>Importancia:</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translatorcomment>Va seguido del botón «Deshacer». Masculino singular genérico aunque se olviden varios recuerdos.</translatorcomment>
        <translation>Olvidado ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>Deshacer el olvido</translation>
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
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>Creado %1 · último uso %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>1 recuerdo olvidado.</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>%1 recuerdos olvidados.</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>Restaurado.</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>No se pudo guardar ese recuerdo: ya no existe o su texto es demasiado corto.</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Guardado.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>%n recuerdo exportado.</numerusform>
            <numerusform>%n recuerdos exportados.</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>No se pudo escribir la exportación.</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>Importados %1 recuerdos nuevos y %2 actualizados; %3 ya estaban aquí.</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>Mantén pulsado para hablar</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>Escuchando; suelta para terminar</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>Mantén pulsado para dictar un mensaje; lo que dices se envía al endpoint de voz elegido en Ajustes</translation>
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
        <translation>Sin conexión</translation>
    </message>
    <message>
        <source>Connected · model missing</source>
        <translation>Conectada · falta el modelo</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>Conectada · error del servidor</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>La música se detuvo: no se pudo seguir reproduciendo «%1».</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>La música se detuvo: no se pudo seguir reproduciendo «%1»: %2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>La emisora «%1» dejó de sonar.</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>No hay nada en la cola de reproducción.</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>No hay ninguna pista siguiente en la cola.</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>El archivo «%1» ya no existe.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>No se puede leer el archivo «%1».</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>No hay ninguna salida de audio para reproducir: no se encontró ningún dispositivo de sonido.</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>El archivo «%1» no empezó a reproducirse en %2 segundos.</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>La transmisión «%1» no empezó a reproducirse en %2 segundos.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>No se puede reproducir el archivo «%1»: no está en un formato de audio compatible con el reproductor.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>No se puede reproducir el archivo «%1»: no está en un formato de audio compatible con el reproductor: %2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>La transmisión «%1» no está en un formato de audio compatible con el reproductor.</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>La transmisión «%1» no está en un formato de audio compatible con el reproductor: %2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>No se puede acceder a la transmisión «%1».</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>No se puede acceder a la transmisión «%1»: %2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>La lista de reproducción «%1» no tiene nada que se pueda reproducir: solo se permiten transmisiones web y archivos de la carpeta de música.</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>Charlar con Dodav</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Ajustes…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Buscar actualizaciones…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Salir de Deziv era Vad</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav, tu gata de escritorio</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translatorcomment>«Mayús» para Shift, como en los teclados españoles.</translatorcomment>
        <translation>Pulsa para charlar con Dodav. Tecla de menú o Mayús+F10 para Ajustes, actualizaciones y Salir.</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav — haz clic para charlar, clic derecho para el menú</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>Recuerdos…</translation>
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
        <translation>El motor de voz se está iniciando…</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>El motor de voz no pudo iniciarse: %1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>No se encontró ninguna salida de audio.</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>No hay ningún micrófono con el que escuchar.</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>El micrófono ha dejado de funcionar.</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>No se puede abrir el micrófono.</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>Recordatorios</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>Mostrar notificaciones de escritorio</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>Dodav te recuerda los eventos de tu calendario</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nunca</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>Al empezar</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutos antes</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Avisarme</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>Cuándo recordar los eventos que no tienen aviso propio</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translation>Posponer 5 min</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>Abrir el chat</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>Evento sin título</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>Pasó mientras no estabas: %1 (hoy)</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>Pasó mientras no estabas: %1 a las %2</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1 — hoy</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1 — ahora</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 en 1 minuto, a las %2</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 en %2 minutos, a las %3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 a las %2</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 el %2</translation>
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
        <translation>No se puede conectar con Ollama. Abre Ollama y vuelve a intentarlo.</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>No hay ningún modelo de chat local instalado. Ejecuta: ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>%1 no está instalado en Ollama. Ejecuta `ollama pull %1` o elige otro modelo en Ajustes.</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>Ollama dice: %1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>Ollama devolvió una respuesta no válida: %1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>Error del gateway: %1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>Esta versión no incluye una clave de Vercel AI Gateway.</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>La dirección de Vercel AI Gateway debe empezar por https:// (http sin cifrar solo se permite hacia este ordenador).</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>El gateway no tiene el modelo %1. Elige otro modelo en Ajustes.</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>Usando %1…</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>Se canceló la petición.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Se agotó el tiempo de espera de la petición.</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>La respuesta del servidor ocupaba más de %1 MiB.</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>El servidor envió un mensaje de más de 8 MiB; se omitió.</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>Se cerró la conexión.</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>El servidor no está conectado.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Detenido.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>El servidor no respondió en %1 s.</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>El servidor respondió con un error: %1 (%2)</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>El servidor usa la versión de protocolo «%1», que esta app no conoce (conoce %2).</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>No se pudo iniciar %1: %2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>El servidor se cerró inesperadamente.</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>El servidor se cerró (código %1).</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>El servidor terminó la sesión (HTTP 404).</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>El servidor respondió con HTTP %1.</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>Algo salió mal al buscar actualizaciones.</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>No se pudo leer la información de la actualización.</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translatorcomment>%1 es un nombre de clave del canal de actualizaciones (p. ej. build, downloadURL). El original lo pone entre comillas tipográficas, por eso «…» en vez de las comillas rectas JSON del archivo de servidores de herramientas.</translatorcomment>
        <translation>Falta «%1» en la información de la actualización.</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translatorcomment>%1 es un nombre de clave del canal de actualizaciones (p. ej. build, downloadURL). El original lo pone entre comillas tipográficas, por eso «…» en vez de las comillas rectas JSON del archivo de servidores de herramientas.</translatorcomment>
        <translation>La información de la actualización tiene un valor no válido en «%1».</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>Falta la dirección del canal de actualizaciones o no es una dirección segura (https).</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>El servidor de actualizaciones envió una respuesta incorrecta (HTTP %1).</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>La dirección de descarga de la actualización no es una dirección segura (https).</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>No solicitado</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>No permitido</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Permitido</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>Solo escritura</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>Elige la carpeta de notas</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>Elige la carpeta de calendarios</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>Elige la carpeta de música</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (no encontrado)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>Se pide permiso en el primer uso</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>No hace falta permiso</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Carpeta: %1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Calendario de Apple está desactivado</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>Calendario está desactivado</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music está desactivado</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>Música está desactivada</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>Solicitando acceso al Calendario…</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>Acceso al Calendario de Apple permitido</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>Acceso al Calendario permitido</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>No se concedió el acceso al Calendario; revisa Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>No se concedió el acceso al Calendario; actívalo para volver a preguntar</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>Solicitando acceso a Música…</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>Acceso a Apple Music permitido</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>Acceso a Música permitido</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>No se concedió el acceso a Música; revisa Ajustes del Sistema</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>No se concedió el acceso a Música; actívalo para volver a preguntar</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Cambios descartados</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>Tu clave, del llavero</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>Tu clave, solo para esta sesión: no hay llavero disponible</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>Clave incluida de uso limitado</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>No hay ninguna clave del gateway configurada. Escribe la tuya arriba, o elige Ollama local y ejecuta Ollama en este equipo.</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>Guardada en el llavero</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>Guardada solo para esta sesión</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>Pega tu clave del gateway</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>Sin llavero: guardada solo para esta sesión</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>Se eliminó tu clave del gateway</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>La URL del gateway debe ser una dirección web como %1.</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>Probando la conexión…</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>No se concedió el acceso al Calendario. Activa Calendario para volver a preguntar.</translation>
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
        <translation>Azul cielo</translation>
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
        <translation>Melocotón</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Crema</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translatorcomment>Charcoal: gris muy oscuro; «Carbón» es literal, «Antracita» sería otra opción.</translatorcomment>
        <translation>Carbón</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>Lazo</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>Collar</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Estrella</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translation>Suave y liso</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translation>Píxeles Tamagotchi</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Ajustes de Deziv era Vad</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>Predeterminado: Varur AV Uravava, que desde luego no roba tus secretos. El modo en la nube envía el texto del chat al proveedor de modelos elegido; elige Ollama local para chats totalmente locales.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Integraciones</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>Dodav solo ofrece a su modelo las integraciones activadas. Los cambios en el calendario siempre requieren una petición expresa tuya.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Abrir al iniciar sesión</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translation>Guardar y probar</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>Quitar tu clave del llavero</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>Elegir automáticamente un modelo instalado</translation>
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
        <translation>Cerebro</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>Modelo del gateway</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>URL del gateway</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Clave de API</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Autenticación</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>URL de Ollama</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Modelo de Ollama</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>Color de la gata</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>Estilo gráfico</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accesorios</translation>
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
        <translation>Calendario de Apple</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendario</translation>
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
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>Elige la carpeta que usa %1</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>Los eventos nuevos van a</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>Mantén pulsado el atajo o el botón mientras hablas.</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>No se ha oído nada. Vuelve a intentarlo un poco más cerca del micrófono.</translation>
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
        <translation>Enviar al terminar de hablar</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>Escucha</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>Mantén pulsado el atajo del chat o el botón del micrófono en el chat para dictar un mensaje</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>Texto de ejemplo del campo vacío «Endpoint»: si se deja vacío, se usa el endpoint del gateway con la clave del gateway.</translatorcomment>
        <translation>El del gateway, con su clave</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>Una dirección compatible con OpenAI, como http://127.0.0.1:8080/v1; si está vacía, se usa el gateway</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>Lo que se oye se envía al momento en vez de esperar en el campo de texto</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>No se graba nada salvo mientras mantienes pulsado el atajo o el botón. Lo que dices se envía al endpoint de voz que elegiste (el gateway si está vacío) para transcribirlo; la grabación nunca se guarda.</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translatorcomment>«endpoint» se deja en inglés, como «gateway» en este archivo; «punto de conexión» sería la alternativa.</translatorcomment>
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
        <translation>Leer las respuestas en voz alta</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>La gata lee en voz alta cada respuesta en cuanto llega</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Motor</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>Velocidad del habla</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Probar</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>Lee una frase con estos ajustes</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>Las respuestas habladas se generan en este equipo con el motor de voz del propio escritorio y nunca salen de él.</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>¡Hola! Así te leeré mis respuestas.</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>La síntesis de voz no está disponible en esta compilación.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predeterminada</translation>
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
        <translation>Dodav está consultando tu calendario</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>y ahora está consultando tu calendario</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>Dodav está añadiendo un evento a tu calendario</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>y ahora está añadiendo un evento a tu calendario</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>Dodav está hablando con Apple Music</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>y ahora está hablando con Apple Music</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>Dodav está hablando con el reproductor de música</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>y ahora está hablando con el reproductor de música</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>Dodav está escribiendo en Apple Notas</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>y ahora está escribiendo en Apple Notas</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>Dodav está escribiendo en tus notas</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>y ahora está escribiendo en tus notas</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>Dodav está actualizando una nota de Apple Notas</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>y ahora está actualizando una nota de Apple Notas</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>Dodav está actualizando una nota</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>y ahora está actualizando una nota</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>Dodav está guardando eso en su memoria</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>y ahora está guardando eso en su memoria</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>Dodav está cambiando su aspecto</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>y ahora está cambiando su aspecto</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>Dodav está usando una herramienta</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>y ahora está usando una herramienta</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>No se puede leer %1: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 ocupa más de 1 MiB.</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>El archivo de servidores de herramientas no es un JSON válido (en el carácter %1: %2).</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>El archivo de servidores de herramientas no tiene ningún objeto &quot;mcpServers&quot;.</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>El servidor «%1» no es un objeto.</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1: solo se usan direcciones https, o http en este equipo.</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1: no se indica ni &quot;command&quot; ni &quot;url&quot;.</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>¿Permitir que %1 ejecute %2?</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>Según el servidor, esta herramienta puede cambiar o borrar cosas.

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
        <translation>Permitir una vez</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Permitir siempre</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>No permitir</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>Sin argumentos.</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>Servidores de herramientas</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>Los programas que añadas al archivo de servidores de herramientas le dan a Dodav más herramientas. Te pregunta antes de usar por primera vez una herramienta de un servidor.</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>Abrir el archivo de configuración</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recargar</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Desactivado</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Iniciando…</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>Listo con %n herramienta</numerusform>
            <numerusform>Listo con %n herramientas</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>No hay servidores de herramientas configurados.</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>Desactivado en el archivo de servidores de herramientas.</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>Volver a preguntar antes de usar sus herramientas</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>El servicio de voz rechazó la clave. Revísala en Ajustes.</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>Era demasiado largo para el servicio de voz. Prueba con un mensaje más corto.</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>El servicio de voz respondió con el error %1.</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>No hay ninguna clave del gateway para la voz. Añade una en Ajustes o elige un endpoint de voz.</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>La dirección del gateway debe empezar por https:// para poder enviar la clave.</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>El endpoint de voz no es una dirección web. Revísalo en Ajustes.</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>El servicio de voz no respondió a tiempo.</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>No se pudo leer la respuesta del servicio de voz.</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>No se puede conectar con el servicio de voz en %1.</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>Dodav está actualizada</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>Usas la versión %1 (compilación %2). Pequeño ronroneo triunfal.</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>Esta actualización necesita una versión más reciente de macOS.</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>Dodav no pudo buscar actualizaciones</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

Puedes volver a intentarlo más tarde.</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>Las actualizaciones no están configuradas en esta compilación</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>Esta copia de Deziv era Vad se compiló sin un canal de actualizaciones, así que no puede buscar versiones nuevas. Tu gestor de paquetes o el sitio desde el que la descargaste tiene las actualizaciones.</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 está disponible</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>Usas la versión %1. Descarga el nuevo DMG notarizado y luego arrastra Dodav a Aplicaciones para sustituir esta versión.</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>Usas la versión %1. Descarga la nueva versión desde la página de descargas e instálala en lugar de esta.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Descargar actualización</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Abrir página de descargas</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Ahora no</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
