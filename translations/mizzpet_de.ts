<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translation>Verbunden · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Deziv era Vad beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translation>Gateway-Schlüssel hinzufügen …</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Zum Plaudern braucht Dodav ein Gehirn: ein Modell, das hier mit Ollama läuft, oder das Vercel AI Gateway mit deinem Schlüssel.</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>Ollama auf diesem Computer nutzen</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>Installiere Ollama von ollama.com und führe dann „ollama pull qwen3:4b“ in einem Terminal aus.</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>Suche nach Ollama …</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>Ollama antwortet noch nicht.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translation>Kleine Erklärung einer transparenten Katze:</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Ich bin eine kleine schwebende Mac-App. Mein Körper, meine Animationen, meine Einstellungen und meine Gedächtnisdatei liegen auf deinem Mac. Ich beobachte nicht deinen Bildschirm, zeichne keine Tastatureingaben auf, höre nicht über dein Mikrofon mit, lese keine beliebigen Dateien, surfe nicht im Web und passe auch nicht heimlich auf den Rest deines Computers auf.</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Ich bin eine kleine schwebende Qt-App. Mein Körper, meine Animationen, meine Einstellungen und meine Gedächtnisdatei liegen auf diesem Computer. Ich beobachte nicht deinen Bildschirm, zeichne keine Tastatureingaben auf, höre nicht über dein Mikrofon mit, lese keine beliebigen Dateien, surfe nicht im Web und passe auch nicht heimlich auf den Rest deines Computers auf.</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>Wo mein „Denkhirn“ sitzt, hängt von deiner Einstellung ab:</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava: Ich sende deine aktuelle Nachricht, den jüngsten Gesprächsverlauf, passende Ausschnitte aus meinem lokalen Gedächtnis und den Text, mit dem ich sie gesucht habe, an die eingestellten Cloud-Modelldienste. Die schicken die Antwort zurück. Dodav kopiert das Gespräch nicht in eine eigene Cloud-Datenbank und führt keine eigenen Chatprotokolle in der Cloud.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• Lokales Ollama: Diese Modell- und Gedächtnissuche-Anfragen gehen stattdessen an den Ollama-Server, den du eingestellt hast. Läuft er auf deinem Mac, bleibt das Denken lokal.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• Lokales Ollama: Diese Modell- und Gedächtnissuche-Anfragen gehen stattdessen an den Ollama-Server, den du eingestellt hast. Läuft er auf diesem Computer, bleibt das Denken lokal.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Mein Gedächtnis für Gespräche liegt in einer Datei auf deinem Mac, damit ich später nützlichen Zusammenhang wiederfinde. Im Gateway-Modus können passende Teile davon in eine Modellanfrage einfließen – „lokal gespeichert“ heißt also nicht, dass sie nie an das gewählte Modell gehen. Außerdem kann ich nicht ehrlich versprechen, dass das Gateway oder der Anbieter dahinter keinerlei Betriebsprotokolle führt, solange dieser externe Dienst nicht eigens für null Datenspeicherung eingerichtet und geprüft wurde.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Mein Gedächtnis für Gespräche liegt in einer Datei auf diesem Computer, damit ich später nützlichen Zusammenhang wiederfinde. Im Gateway-Modus können passende Teile davon in eine Modellanfrage einfließen – „lokal gespeichert“ heißt also nicht, dass sie nie an das gewählte Modell gehen. Außerdem kann ich nicht ehrlich versprechen, dass das Gateway oder der Anbieter dahinter keinerlei Betriebsprotokolle führt, solange dieser externe Dienst nicht eigens für null Datenspeicherung eingerichtet und geprüft wurde.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Optionale Integrationen schaltest du in den Einstellungen einzeln ein und aus. Sind sie an, kann ich nach ausdrücklicher Bitte Notizen in Apple Notizen anlegen oder ändern, den Kalender lesen, wenn du nach deinen Terminen fragst, Kalendertermine nur auf ausdrücklichen Wunsch anlegen und auf Wunsch Apple Music steuern. Ausgeschaltete Integrationen verschwinden aus den Werkzeugen, die mein Modell nutzen kann. Für deinen Browser, deine E-Mails, Nachrichten, deinen Bildschirm, dein Mikrofon oder beliebige Dateien habe ich keine Werkzeuge.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Optionale Integrationen schaltest du in den Einstellungen einzeln ein und aus. Sind sie an, kann ich nach ausdrücklicher Bitte Notizen in deinem Notizordner anlegen oder ändern, den Kalender lesen, wenn du nach deinen Terminen fragst, Kalendertermine nur auf ausdrücklichen Wunsch anlegen und auf Wunsch den Musikplayer steuern. Ausgeschaltete Integrationen verschwinden aus den Werkzeugen, die mein Modell nutzen kann. Für deinen Browser, deine E-Mails, Nachrichten, deinen Bildschirm, dein Mikrofon oder beliebige Dateien habe ich keine Werkzeuge.</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translatorcomment>„credential snitch“ frei als „Petze für Zugangsdaten“ übertragen.</translatorcomment>
        <translation>Die App hat die Zugangsdaten, die sie für ihren eingestellten Dienst braucht, aber ich zeige oder wiederhole niemals Schlüssel, Passwörter, Tokens oder andere Geheimnisse. Süß? Ja. Petze für Zugangsdaten? Ganz sicher nicht.</translation>
    </message>
</context>
<context>
    <name>ChatConnection</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Verbunden · %1 · %2</translation>
    </message>
</context>
<context>
    <name>ChatListening</name>
    <message>
        <source>Listening…</source>
        <translation>Hört zu …</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>Schreibt auf, was du gesagt hast …</translation>
    </message>
</context>
<context>
    <name>ChatPanelController</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Verbunden · %1 · %2</translation>
    </message>
    <message>
        <source>Connecting to Ollama…</source>
        <translation>Verbinde mit Ollama …</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>Du: %1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Denkt nach …</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>– angehalten</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav: Ich habe alles Gespeicherte vergessen. Rätselhaft. Wahrscheinlich Katzensache.</translation>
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
        <translation>Dodav wälzt Ideen hin und her</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>und jetzt befragt sie ihre Schnurrhaare</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>sie jagt noch einem Gedanken hinterher</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translation>und jetzt knetet sie das Problem durch</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>sie starrt nachdenklich ins Leere</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: Hallo! Ich bin Deziv era Vad – nützlich, hinreißend und ganz bestimmt kein Hund. Ich helfe dir beim Durchdenken, merke mir Dinge, lege Apple Notizen an und ändere sie, schaue in deinen Kalender, spiele Musik und ändere mein Aussehen. Wir könnten damit anfangen, dass meine Farbe dir Freude macht.

Kleine Pfotennotiz – ich surfe bewusst nicht im Web. Für Live-Ereignisse und aktuelle Nachrichten habe ich einfach keine Zeit; ich bin sehr damit beschäftigt, eine Katze zu sein.
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav: Hallo! Ich bin Deziv era Vad – nützlich, hinreißend und ganz bestimmt kein Hund. Ich helfe dir beim Durchdenken, merke mir Dinge, lege Notizen an und ändere sie, schaue in deinen Kalender, spiele Musik und ändere mein Aussehen. Wir könnten damit anfangen, dass meine Farbe dir Freude macht.

Kleine Pfotennotiz – ich surfe bewusst nicht im Web. Für Live-Ereignisse und aktuelle Nachrichten habe ich einfach keine Zeit; ich bin sehr damit beschäftigt, eine Katze zu sein.
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>Dodav merkt sich 1 Eintrag</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>Dodav merkt sich %n Eintrag</numerusform>
            <numerusform>Dodav merkt sich %n Einträge</numerusform>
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
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>Chat schließen</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>Nach unten ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>Frag Dodav, was du willst …</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Gedächtnis</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>Ansehen oder vergessen, was Dodav sich merkt</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>Sendet die Nachricht; hält die Antwort an, während Dodav antwortet</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Gespräch</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>Deine Nachrichten und Dodavs Antworten</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Nachricht</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>Schreib Dodav eine Nachricht; die Eingabetaste sendet sie</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>Öffnet das Einstellungsfenster</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>Was Dodav zuletzt gesagt oder getan hat</translation>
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
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>Consent</name>
    <message>
        <source>Allow</source>
        <translation>Erlauben</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Nicht erlauben</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>Darf Dodav deine Musik abspielen?</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>Dodav durchsucht die Titel und Wiedergabelisten in „%1“ und spielt sie in der App ab, wenn du darum bittest.</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>Darf Dodav deine Kalender verwenden?</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>Dodav liest die Termine der Kalender in „%1“, wenn du nach deinen Terminen fragst, und trägt dort Termine ein, wenn du darum bittest.</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>Lokales Ollama (kein Gateway-Schlüssel) · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>Installiere und starte Ollama oder trage deinen Gateway-Schlüssel in den Einstellungen ein.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>Chat mit Dodav öffnen oder schließen</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>Tastatur und Bewegung</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translatorcomment>Glossar: shortcut = Tastenkürzel; „Chat-Taste“ wäre kürzer, klingt aber nach einer einzelnen Taste.</translatorcomment>
        <translation>Chat-Tastenkürzel</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>Öffnet und schließt den Chat von überall aus; leeren, um das Tastenkürzel abzuschalten</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>Bewegung reduzieren</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>Die Katze sitzt still, und Antworten erscheinen auf einmal, statt getippt zu werden</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>Aus. Nimm ein Tastenkürzel auf, um den Chat von überall aus zu holen.</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>Funktioniert in jeder App.</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>Belegt: Ein anderes Programm nutzt dieses Tastenkürzel schon. Wähle ein anderes.</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>Diese Arbeitsumgebung lässt Apps keine Tastenkürzel belegen: Lege stattdessen in ihren Tastatureinstellungen ein Kürzel für „mizzpet --toggle-chat“ an.</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>Alles vergessen</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>Alles Gespeicherte vergessen?</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>Das lässt sich nicht rückgängig machen. Das Gesprächsgedächtnis, die verdichteten Zusammenfassungen und die daneben abgelegten unlesbaren Kopien der Gedächtnisdatei werden gelöscht.</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>Das lässt sich nicht rückgängig machen. Das Gesprächsgedächtnis und die verdichteten Zusammenfassungen werden gelöscht.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>Das Gespeicherte bleibt lokal in %1. Du kannst die Einträge einzeln ansehen, korrigieren und vergessen oder hier alles auf einmal löschen.</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>Einträge anzeigen …</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>Gespräch</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>Fakt</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>Arbeitsweise</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · erstellt %2 · zuletzt genutzt %3 · Wichtigkeit %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># Dodavs Gedächtnis</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>erstellt %1 · zuletzt genutzt %2 · Wichtigkeit %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>Die Datei ließ sich nicht öffnen. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>Die Datei ist zu groß für einen Gedächtnis-Export. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>Diese Datei ist kein Gedächtnis-Export oder beschädigt. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>Die Datei enthält mehr Einträge, als Dodav aufnehmen kann. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>Fakten</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>Arbeitsweisen</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>Zusammenfassungen</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Gespräche</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>Gedächtnis importieren</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>Gedächtnis-Export (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>Gedächtnis exportieren</translation>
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
        <translation>Gedächtnis</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>Gedächtnis durchsuchen</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>„%1“ anzeigen</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>Verwandt: woran Dodav dabei denken würde</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>Verwandte Einträge</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>Text des Eintrags</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>Wichtigkeit</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>Vergisst die ausgewählten Einträge</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>Wichtigkeit:</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translation>Vergessen ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>Vergessen rückgängig machen</translation>
    </message>
    <message>
        <source>Export JSON…</source>
        <translation>Als JSON exportieren …</translation>
    </message>
    <message>
        <source>Export Markdown…</source>
        <translation>Als Markdown exportieren …</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren …</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>Erstellt %1 · zuletzt genutzt %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>1 Eintrag vergessen.</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>%1 Einträge vergessen.</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>Wiederhergestellt.</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>Der Eintrag ließ sich nicht speichern: Er existiert nicht mehr, oder sein Text ist zu kurz.</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Gespeichert.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>%n Eintrag exportiert.</numerusform>
            <numerusform>%n Einträge exportiert.</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>Der Export konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>%1 neue und %2 aktualisierte Einträge importiert; %3 waren schon da.</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>Zum Sprechen gedrückt halten</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>Hört zu; zum Beenden loslassen</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>Gedrückt halten, um eine Nachricht zu sprechen; was du sagst, geht an den in den Einstellungen gewählten Sprach-Endpunkt</translation>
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
        <translation>Lokales Ollama</translation>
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
        <translation>Verbunden · Modell fehlt</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>Verbunden · Serverfehler</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>Die Musik hat aufgehört: „%1“ konnte nicht weitergespielt werden.</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>Die Musik hat aufgehört: „%1“ konnte nicht weitergespielt werden: %2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>Der Sender „%1“ hat aufgehört zu spielen.</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>In der Warteschlange ist nichts zum Abspielen.</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>In der Warteschlange gibt es keinen nächsten Titel.</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>Die Datei „%1“ ist nicht mehr vorhanden.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>Die Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>Es gibt keine Audioausgabe für die Wiedergabe: Es wurde kein Audiogerät gefunden.</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>Die Wiedergabe der Datei „%1“ hat nicht innerhalb von %2 Sekunden begonnen.</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>Die Wiedergabe des Streams „%1“ hat nicht innerhalb von %2 Sekunden begonnen.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>Die Datei „%1“ kann nicht abgespielt werden: Sie hat kein Audioformat, das der Musikplayer unterstützt.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>Die Datei „%1“ kann nicht abgespielt werden: Sie hat kein Audioformat, das der Musikplayer unterstützt: %2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>Der Stream „%1“ hat kein Audioformat, das der Musikplayer unterstützt.</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>Der Stream „%1“ hat kein Audioformat, das der Musikplayer unterstützt: %2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>Der Stream „%1“ ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>Der Stream „%1“ ist nicht erreichbar: %2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>Die Wiedergabeliste „%1“ enthält nichts, was abgespielt werden darf: Erlaubt sind nur Webstreams und Dateien im Musikordner.</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>Mit Dodav plaudern</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen …</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Deziv era Vad beenden</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav, deine Desktop-Katze</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translatorcomment>Tastennamen wie auf deutschen Tastaturen: „Umschalt“ für Shift, „Menütaste“.</translatorcomment>
        <translation>Drücken, um mit Dodav zu plaudern. Menütaste oder Umschalt+F10 für Einstellungen, Updates und Beenden.</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav – zum Plaudern klicken, Rechtsklick für das Menü</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>Gedächtnis …</translation>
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
        <translation>Die Sprach-Engine startet …</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>Die Sprach-Engine konnte nicht starten: %1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>Es wurde keine Audioausgabe gefunden.</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>Es gibt kein Mikrofon zum Zuhören.</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>Das Mikrofon funktioniert nicht mehr.</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>Das Mikrofon lässt sich nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>Erinnerungen</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>Desktop-Mitteilungen anzeigen</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>Dodav erinnert dich an die Termine in deinem Kalender</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>Zu Beginn</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 Minuten vorher</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Erinnern</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>Wann an Termine erinnert wird, die selbst keinen Alarm haben</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>Erinnerung</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translatorcomment>„Schlummern“ wie bei Wecker- und Kalender-Apps; kurz gehalten, da Schaltfläche in der Mitteilung.</translatorcomment>
        <translation>5 Min. schlummern</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>Chat öffnen</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>Termin ohne Titel</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>Verpasst, während du weg warst: %1 (heute)</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>Verpasst, während du weg warst: %1 um %2</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1 – heute</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1 – jetzt</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 in 1 Minute, um %2</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 in %2 Minuten, um %3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 am %2</translation>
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
        <translation>Ollama ist nicht erreichbar. Öffne Ollama und versuche es dann noch einmal.</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>Es ist kein lokales Chatmodell installiert. Führe aus: ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>%1 ist in Ollama nicht installiert. Führe `ollama pull %1` aus oder wähle in den Einstellungen ein anderes Modell.</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>Ollama meldet: %1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>Ollama hat eine ungültige Antwort geschickt: %1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>Gateway-Fehler: %1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>Diese Version enthält keinen Schlüssel für Vercel AI Gateway.</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>Die Adresse von Vercel AI Gateway muss mit https:// beginnen (unverschlüsseltes http ist nur zu diesem Computer erlaubt).</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>Das Gateway hat kein Modell %1. Wähle in den Einstellungen ein anderes Modell.</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>Nutzt %1 …</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>Die Anfrage wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Die Anfrage hat das Zeitlimit überschritten.</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>Die Antwort des Servers war größer als %1 MiB.</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>Der Server hat eine Nachricht geschickt, die größer als 8 MiB ist; sie wurde übersprungen.</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>Die Verbindung wurde geschlossen.</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>Der Server ist nicht verbunden.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Gestoppt.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>Der Server hat nicht innerhalb von %1 s geantwortet.</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>Der Server hat mit einem Fehler geantwortet: %1 (%2)</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>Der Server spricht die Protokollversion „%1“, die diese App nicht kennt (sie kennt %2).</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>Der Server ist abgestürzt.</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>Der Server wurde beendet (Code %1).</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>Der Server hat die Sitzung beendet (HTTP 404).</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>Der Server hat mit HTTP %1 geantwortet.</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>Bei der Suche nach Updates ist etwas schiefgelaufen.</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>Die Update-Informationen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translatorcomment>%1 ist ein Schlüsselname aus dem Update-Feed (z. B. build, downloadURL). Die Quelle setzt ihn in typografische Anführungszeichen, daher hier „…“ statt gerader JSON-Anführungszeichen wie in der Werkzeugserver-Datei.</translatorcomment>
        <translation>In den Update-Informationen fehlt „%1“.</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translatorcomment>%1 ist ein Schlüsselname aus dem Update-Feed (z. B. build, downloadURL). Die Quelle setzt ihn in typografische Anführungszeichen, daher hier „…“ statt gerader JSON-Anführungszeichen wie in der Werkzeugserver-Datei.</translatorcomment>
        <translation>Die Update-Informationen enthalten einen ungültigen Wert für „%1“.</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>Die Adresse des Update-Feeds fehlt oder ist keine sichere (https-)Adresse.</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>Der Update-Server hat eine fehlerhafte Antwort geschickt (HTTP %1).</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>Die Download-Adresse des Updates ist keine sichere (https-)Adresse.</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>Nicht angefragt</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Nicht erlaubt</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>Nur Schreibzugriff</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>Notizordner wählen</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>Kalenderordner wählen</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>Musikordner wählen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (nicht gefunden)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>Erlaubnis wird bei der ersten Nutzung erfragt</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>Keine Erlaubnis nötig</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Apple Kalender ist aus</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>Kalender ist aus</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music ist aus</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>Musik ist aus</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>Kalenderzugriff wird angefragt …</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>Zugriff auf Apple Kalender erlaubt</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>Kalenderzugriff erlaubt</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>Kalenderzugriff wurde nicht gewährt – sieh in den Systemeinstellungen nach</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>Kalenderzugriff wurde nicht gewährt – zum erneuten Fragen wieder einschalten</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>Musikzugriff wird angefragt …</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>Zugriff auf Apple Music erlaubt</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>Musikzugriff erlaubt</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>Musikzugriff wurde nicht gewährt – sieh in den Systemeinstellungen nach</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>Musikzugriff wurde nicht gewährt – zum erneuten Fragen wieder einschalten</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Änderungen verworfen</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>Dein Schlüssel, aus dem Schlüsselbund</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>Dein Schlüssel, nur für diese Sitzung: kein Schlüsselbund verfügbar</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>Mitgelieferter Schlüssel mit begrenzter Nutzung</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>Kein Gateway-Schlüssel eingerichtet. Trage oben deinen ein oder wähle „Lokales Ollama“ und starte Ollama auf diesem Computer.</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>Im Schlüsselbund gespeichert</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>Nur für diese Sitzung behalten</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>Gateway-Schlüssel einfügen</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>Kein Schlüsselbund: nur für diese Sitzung behalten</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>Dein Gateway-Schlüssel wurde entfernt</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>Die Gateway-URL muss eine Webadresse wie %1 sein.</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>Verbindung wird getestet …</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>Kalenderzugriff wurde nicht gewährt. Schalte „Kalender“ ein, um erneut zu fragen.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Connected · %1</source>
        <translation>Verbunden · %1</translation>
    </message>
</context>
<context>
    <name>SettingsWindowView</name>
    <message>
        <source>Sky blue</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavendel</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rosa</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>Mint</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Pfirsich</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Creme</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translatorcomment>Charcoal: dunkles Grau; „Anthrazit“ ist im Deutschen der übliche Farbname.</translatorcomment>
        <translation>Anthrazit</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>Schleife</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>Halsband</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translation>Weich &amp; glatt</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translation>Tamagotchi-Pixel</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Deziv era Vad – Einstellungen</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>Standard: Varur AV Uravava – klaut ganz bestimmt nicht deine Geheimnisse. Im Cloud-Modus geht der Chattext an den gewählten Modellanbieter; wähle „Lokales Ollama“ für vollständig lokale Chats.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Integrationen</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>Dodav bietet ihrem Modell nur eingeschaltete Integrationen an. Kalenderänderungen brauchen trotzdem immer deine ausdrückliche Bitte.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Bei Anmeldung starten</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translation>Speichern &amp;&amp; testen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>Deinen Schlüssel aus dem Schlüsselbund entfernen</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>Installiertes Modell automatisch wählen</translation>
    </message>
    <message>
        <source>●  %1</source>
        <translation>●  %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Brain</source>
        <translation>Gehirn</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>Gateway-Modell</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>Gateway-URL</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Authentifizierung</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>Ollama-URL</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Ollama-Modell</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>Katzenfarbe</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>Zeichenstil</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessoires</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Apple Notes</source>
        <translation>Apple Notizen</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>Apple Calendar</source>
        <translation>Apple Kalender</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Apple Music</source>
        <translation>Apple Music</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musik</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen …</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>Ordner für %1 wählen</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>Neue Termine eintragen in</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>Halte das Tastenkürzel oder den Knopf gedrückt, während du sprichst.</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>Es war nichts zu hören. Versuch es noch einmal etwas näher am Mikrofon.</translation>
    </message>
</context>
<context>
    <name>SpeechInputSection</name>
    <message>
        <source>Speech input</source>
        <translation>Spracheingabe</translation>
    </message>
    <message>
        <source>Send after speaking</source>
        <translation>Nach dem Sprechen senden</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>Zuhören</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>Halte das Chat-Tastenkürzel oder den Mikrofonknopf im Chat gedrückt, um eine Nachricht zu sprechen</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>Platzhalter im leeren Endpunkt-Feld: Ohne Eintrag wird der Endpunkt des Gateways mit dem Gateway-Schlüssel genutzt.</translatorcomment>
        <translation>Endpunkt des Gateways, mit dessen Schlüssel</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>Eine OpenAI-kompatible Adresse wie http://127.0.0.1:8080/v1; ohne Eintrag wird das Gateway genutzt</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>Das Gehörte wird sofort gesendet, statt im Eingabefeld zu warten</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>Aufgenommen wird nur, während du das Tastenkürzel oder den Knopf gedrückt hältst. Was du sagst, geht an den gewählten Sprach-Endpunkt (ist keiner eingetragen, an das Gateway) und wird dort in Text umgewandelt; die Aufnahme wird nie gespeichert.</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Endpunkt</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
</context>
<context>
    <name>SpeechOutputSection</name>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>Read replies aloud</source>
        <translation>Antworten vorlesen</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>Die Katze spricht jede Antwort, sobald sie eintrifft</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Engine</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>Sprechtempo</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Ausprobieren</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>Spricht einen Satz mit diesen Einstellungen</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>Gesprochene Antworten entstehen auf diesem Computer durch die Sprach-Engine deiner Arbeitsumgebung und verlassen ihn nie.</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>Hallo! So lese ich dir meine Antworten vor.</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>Sprachausgabe ist in diesem Build nicht verfügbar.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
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
        <translation>Dodav schaut in deinen Kalender</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>und jetzt schaut sie in deinen Kalender</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>Dodav trägt einen Termin in deinen Kalender ein</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>und jetzt trägt sie einen Termin in deinen Kalender ein</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>Dodav spricht mit Apple Music</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>und jetzt spricht sie mit Apple Music</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>Dodav spricht mit dem Musikplayer</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>und jetzt spricht sie mit dem Musikplayer</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>Dodav schreibt in Apple Notizen</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>und jetzt schreibt sie in Apple Notizen</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>Dodav schreibt in deine Notizen</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>und jetzt schreibt sie in deine Notizen</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>Dodav aktualisiert eine Apple-Notiz</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>und jetzt aktualisiert sie eine Apple-Notiz</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>Dodav aktualisiert eine Notiz</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>und jetzt aktualisiert sie eine Notiz</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>Dodav speichert das in ihrem Gedächtnis</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>und jetzt speichert sie das in ihrem Gedächtnis</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>Dodav ändert ihr Aussehen</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>und jetzt ändert sie ihr Aussehen</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>Dodav benutzt ein Werkzeug</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>und jetzt benutzt sie ein Werkzeug</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 ist größer als 1 MiB.</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>Die Werkzeugserver-Datei ist kein gültiges JSON (bei Zeichen %1: %2).</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>Die Werkzeugserver-Datei enthält kein &quot;mcpServers&quot;-Objekt.</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>Der Server „%1“ ist kein Objekt.</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1: Es werden nur https-Adressen oder http auf diesem Computer verwendet.</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1: Weder &quot;command&quot; noch &quot;url&quot; ist angegeben.</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>Darf %1 das Werkzeug %2 ausführen?</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>Laut dem Server kann dieses Werkzeug Dinge ändern oder löschen.

</translation>
    </message>
    <message>
        <source>Arguments:
%1</source>
        <translation>Argumente:
%1</translation>
    </message>
    <message>
        <source>Allow Once</source>
        <translation>Einmal erlauben</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Immer erlauben</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Nicht erlauben</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>Keine Argumente.</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>Werkzeugserver</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>Programme, die du in die Werkzeugserver-Datei einträgst, geben Dodav zusätzliche Werkzeuge. Bevor ein Werkzeug eines Servers zum ersten Mal läuft, fragt sie nach.</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>Konfigurationsdatei öffnen</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Startet …</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>Bereit mit %n Werkzeug</numerusform>
            <numerusform>Bereit mit %n Werkzeugen</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>Keine Werkzeugserver eingerichtet.</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>In der Werkzeugserver-Datei ausgeschaltet.</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>Vor dem Ausführen wieder fragen</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>Der Sprachdienst hat den Schlüssel abgelehnt. Prüfe ihn in den Einstellungen.</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>Das war zu lang für den Sprachdienst. Versuch es mit einer kürzeren Nachricht.</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>Der Sprachdienst hat mit Fehler %1 geantwortet.</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>Für die Spracheingabe gibt es keinen Gateway-Schlüssel. Trage in den Einstellungen einen ein oder wähle einen Sprach-Endpunkt.</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>Die Gateway-Adresse muss mit https:// beginnen, damit der Schlüssel mitgeschickt werden kann.</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>Der Sprach-Endpunkt ist keine Webadresse. Prüfe ihn in den Einstellungen.</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>Der Sprachdienst hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>Die Antwort des Sprachdienstes konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>Der Sprachdienst unter %1 ist nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>Dodav ist auf dem neuesten Stand</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>Du verwendest Version %1 (Build %2). Kleines triumphierendes Schnurren.</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>Dieses Update braucht eine neuere macOS-Version.</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>Dodav konnte nicht nach Updates suchen</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

Du kannst es später noch einmal versuchen.</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>Updates sind in diesem Build nicht eingerichtet</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>Diese Kopie von Deziv era Vad wurde ohne Update-Feed gebaut und kann daher nicht nach neuen Versionen suchen. Updates bekommst du über deine Paketverwaltung oder dort, wo du sie heruntergeladen hast.</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 ist verfügbar</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>Du verwendest %1. Lade das neue notarisierte DMG herunter und ziehe Dodav dann in „Programme“, um diese Version zu ersetzen.</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>Du verwendest %1. Hol dir die neue Version von der Download-Seite und installiere sie anstelle dieser.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Update laden</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
