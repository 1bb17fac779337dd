<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AppDelegate</name>
    <message>
        <source>Connected · </source>
        <translation>Connecté · </translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Quitter Deziv era Vad</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Coller</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>BrainSetupPanel</name>
    <message>
        <source>Add a Gateway Key…</source>
        <translation>Ajouter une clé de passerelle…</translation>
    </message>
    <message>
        <source>Dodav needs a brain to chat: a model running here with Ollama, or the Vercel AI Gateway with your key.</source>
        <translation>Pour discuter, Dodav a besoin d’un cerveau&#xa0;: un modèle qui tourne ici avec Ollama, ou la Vercel AI Gateway avec votre clé.</translation>
    </message>
    <message>
        <source>Use Ollama on This Computer</source>
        <translation>Utiliser Ollama sur cet ordinateur</translation>
    </message>
    <message>
        <source>Install Ollama from ollama.com, then run “ollama pull qwen3:4b” in a terminal.</source>
        <translation>Installez Ollama depuis ollama.com, puis lancez «&#xa0;ollama pull qwen3:4b&#xa0;» dans un terminal.</translation>
    </message>
    <message>
        <source>Looking for Ollama…</source>
        <translation>Recherche d’Ollama…</translation>
    </message>
    <message>
        <source>Ollama does not answer yet.</source>
        <translation>Ollama ne répond pas encore.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
</context>
<context>
    <name>CatExplanation</name>
    <message>
        <source>Tiny transparent-cat explanation:</source>
        <translatorcomment>« transparente » au sens d’honnête ; Dodav est féminine, d’où « chatte ».</translatorcomment>
        <translation>Petite explication d’une chatte transparente&#xa0;:</translation>
    </message>
    <message>
        <source>I’m a small floating Mac app. My body, animations, settings, and memory file live on your Mac. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Je suis une petite app flottante pour Mac. Mon corps, mes animations, mes réglages et mon fichier de mémoire se trouvent sur votre Mac. Je ne regarde pas votre écran, je n’enregistre pas votre clavier, je n’écoute pas votre micro, je ne lis pas vos fichiers au hasard, je ne navigue pas sur le Web et je ne surveille pas discrètement le reste de votre ordinateur.</translation>
    </message>
    <message>
        <source>I’m a small floating Qt app. My body, animations, settings, and memory file live on this computer. I’m not watching your screen, recording your keyboard, listening to your microphone, reading random files, browsing the web, or quietly babysitting the rest of your computer.</source>
        <translation>Je suis une petite app Qt flottante. Mon corps, mes animations, mes réglages et mon fichier de mémoire se trouvent sur cet ordinateur. Je ne regarde pas votre écran, je n’enregistre pas votre clavier, je n’écoute pas votre micro, je ne lis pas vos fichiers au hasard, je ne navigue pas sur le Web et je ne surveille pas discrètement le reste de votre ordinateur.</translation>
    </message>
    <message>
        <source>My “thinking brain” depends on the setting you choose:</source>
        <translation>Mon «&#xa0;cerveau pensant&#xa0;» dépend du réglage que vous choisissez&#xa0;:</translation>
    </message>
    <message>
        <source>• Varur AV Uravava: I send your current message, recent chat context, any relevant snippets retrieved from my local memory, and text used to find those memories to the configured cloud model services. They send the answer back. Dodav does not copy the conversation into her own cloud database or maintain her own cloud chat logs.</source>
        <translation>• Varur AV Uravava&#xa0;: j’envoie votre message actuel, le contexte récent de la discussion, les extraits pertinents tirés de ma mémoire locale et le texte qui sert à les retrouver aux services de modèles dans le cloud configurés. Ils renvoient la réponse. Dodav ne copie pas la conversation dans sa propre base de données en ligne et ne tient pas ses propres journaux de discussion dans le cloud.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on your Mac.</source>
        <translation>• Ollama local&#xa0;: ces requêtes au modèle et à la recherche en mémoire vont plutôt au serveur Ollama que vous avez configuré, ce qui peut garder la réflexion en local s’il tourne sur votre Mac.</translation>
    </message>
    <message>
        <source>• Local Ollama: those model and memory-search requests go to the Ollama server you configured instead, which can keep the thinking local when it runs on this computer.</source>
        <translation>• Ollama local&#xa0;: ces requêtes au modèle et à la recherche en mémoire vont plutôt au serveur Ollama que vous avez configuré, ce qui peut garder la réflexion en local s’il tourne sur cet ordinateur.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on your Mac so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Je garde la mémoire des conversations dans un fichier sur votre Mac pour retrouver plus tard un contexte utile. En mode passerelle, des extraits pertinents de cette mémoire peuvent être inclus dans une requête au modèle&#xa0;: «&#xa0;stocké localement&#xa0;» ne veut donc pas dire qu’ils ne sont jamais envoyés au modèle choisi. De plus, je ne peux pas honnêtement promettre que la passerelle ou l’hébergeur du modèle ne conserve aucun journal technique, à moins que ce service externe n’ait été configuré et vérifié séparément pour ne conserver aucune donnée.</translation>
    </message>
    <message>
        <source>I keep conversation memory in a file on this computer so I can retrieve useful context later. In gateway mode, relevant pieces of that memory can be included in a model request—so “stored locally” does not mean they can never be sent to the selected model. Also, I can’t honestly promise that the gateway or underlying model host keeps zero operational logs unless that external service has been separately configured and verified for zero data retention.</source>
        <translation>Je garde la mémoire des conversations dans un fichier sur cet ordinateur pour retrouver plus tard un contexte utile. En mode passerelle, des extraits pertinents de cette mémoire peuvent être inclus dans une requête au modèle&#xa0;: «&#xa0;stocké localement&#xa0;» ne veut donc pas dire qu’ils ne sont jamais envoyés au modèle choisi. De plus, je ne peux pas honnêtement promettre que la passerelle ou l’hébergeur du modèle ne conserve aucun journal technique, à moins que ce service externe n’ait été configuré et vérifié séparément pour ne conserver aucune donnée.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update Apple Notes after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control Apple Music playback when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Les intégrations facultatives s’activent une à une dans les Paramètres. Une fois activées, je peux créer ou modifier des notes dans Apple Notes sur demande explicite, lire le Calendrier quand vous posez une question sur votre emploi du temps, créer des événements uniquement sur demande explicite et contrôler la lecture d’Apple Music quand vous le demandez. Les intégrations désactivées sont retirées des outils que mon modèle peut utiliser. Je n’ai aucun outil pour votre navigateur, vos e-mails, vos messages, votre écran, votre micro ou vos fichiers quelconques.</translation>
    </message>
    <message>
        <source>Optional integrations are individually controlled in Settings. When enabled, I can create or update notes in your notes folder after an explicit request, read Calendar when you ask about your schedule, create Calendar events only when explicitly asked, and control the music player when asked. Disabled integrations are removed from the tools my model can use. I don’t have tools for your browser, email, messages, screen, microphone, or arbitrary files.</source>
        <translation>Les intégrations facultatives s’activent une à une dans les Paramètres. Une fois activées, je peux créer ou modifier des notes dans votre dossier de notes sur demande explicite, lire le Calendrier quand vous posez une question sur votre emploi du temps, créer des événements uniquement sur demande explicite et contrôler le lecteur de musique quand vous le demandez. Les intégrations désactivées sont retirées des outils que mon modèle peut utiliser. Je n’ai aucun outil pour votre navigateur, vos e-mails, vos messages, votre écran, votre micro ou vos fichiers quelconques.</translation>
    </message>
    <message>
        <source>The app has authentication information needed to reach its configured service, but I will never display or repeat keys, passwords, tokens, or other secrets. Cute, yes. Credential snitch, absolutely not.</source>
        <translatorcomment>« credential snitch » rendu librement par « balance à identifiants » (registre familier voulu).</translatorcomment>
        <translation>L’app dispose des informations d’authentification nécessaires pour joindre le service configuré, mais je n’afficherai ni ne répéterai jamais de clés, mots de passe, jetons ou autres secrets. Mignonne, oui. Balance à identifiants, sûrement pas.</translation>
    </message>
</context>
<context>
    <name>ChatConnection</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Connecté · %1 · %2</translation>
    </message>
</context>
<context>
    <name>ChatListening</name>
    <message>
        <source>Listening…</source>
        <translation>Écoute…</translation>
    </message>
    <message>
        <source>Writing down what you said…</source>
        <translation>Transcription de vos paroles…</translation>
    </message>
</context>
<context>
    <name>ChatPanelController</name>
    <message>
        <source>Connected · %1 · %2</source>
        <translation>Connecté · %1 · %2</translation>
    </message>
    <message>
        <source>Connecting to Ollama…</source>
        <translation>Connexion à Ollama…</translation>
    </message>
    <message>
        <source>You: %1</source>
        <translation>Vous&#xa0;: %1</translation>
    </message>
    <message>
        <source>Thinking…</source>
        <translation>Réflexion…</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Réessayer</translation>
    </message>
    <message>
        <source>— stopped</source>
        <translation>— interrompu</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Interrompu</translation>
    </message>
    <message>
        <source>Dodav: I’ve forgotten all saved memories. Mysterious. Probably cat business.</source>
        <translation>Dodav&#xa0;: j’ai oublié tous les souvenirs enregistrés. Mystérieux. Sans doute une affaire de chat.</translation>
    </message>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>ChatPanelLogic</name>
    <message>
        <source>Dodav is batting ideas around</source>
        <translation>Dodav retourne des idées dans tous les sens</translation>
    </message>
    <message>
        <source>and now she’s consulting her whiskers</source>
        <translation>et maintenant elle consulte ses moustaches</translation>
    </message>
    <message>
        <source>she’s still chasing down a thought</source>
        <translation>elle court encore après une idée</translation>
    </message>
    <message>
        <source>and now she’s kneading the problem</source>
        <translation>et maintenant elle pétrit le problème</translation>
    </message>
    <message>
        <source>she’s staring thoughtfully into space</source>
        <translation>elle fixe le vide d’un air pensif</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update Apple Notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav&#xa0;: Bonjour&#xa0;! Je suis Deziv era Vad — utile, adorable et certainement pas un chien. Je peux vous aider à réfléchir, retenir des choses, créer et modifier des notes Apple Notes, consulter votre calendrier, jouer de la musique et changer d’apparence. On pourrait commencer par vérifier que ma couleur vous met en joie.

Petit mot de patte — je choisis de ne pas naviguer sur le Web. Je n’ai tout simplement pas le temps pour l’actualité en direct&#xa0;; je suis très occupée à être une chatte.
</translation>
    </message>
    <message>
        <source>Dodav: Hi! I’m Deziv era Vad—useful, adorable, and definitely not a dog. I can help you think things through, remember things, create and update notes, check your calendar, play music, and change my look. We could start by making sure my color sparks joy.

Tiny pawnote — I choose not to browse the web. I simply don’t have time for live or current events; I’m very busy being a cat.
</source>
        <translation>Dodav&#xa0;: Bonjour&#xa0;! Je suis Deziv era Vad — utile, adorable et certainement pas un chien. Je peux vous aider à réfléchir, retenir des choses, créer et modifier des notes, consulter votre calendrier, jouer de la musique et changer d’apparence. On pourrait commencer par vérifier que ma couleur vous met en joie.

Petit mot de patte — je choisis de ne pas naviguer sur le Web. Je n’ai tout simplement pas le temps pour l’actualité en direct&#xa0;; je suis très occupée à être une chatte.
</translation>
    </message>
    <message>
        <source>Dodav remembers 1 item</source>
        <translation>Dodav se souvient d’un élément</translation>
    </message>
    <message numerus="yes">
        <source>Dodav remembers %n items</source>
        <translation>
            <numerusform>Dodav se souvient de %n élément</numerusform>
            <numerusform>Dodav se souvient de %n éléments</numerusform>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close the chat</source>
        <translation>Fermer la discussion</translation>
    </message>
    <message>
        <source>Jump to bottom ↓</source>
        <translation>Aller en bas ↓</translation>
    </message>
    <message>
        <source>Ask Dodav anything…</source>
        <translation>Demandez ce que vous voulez à Dodav…</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Mémoire</translation>
    </message>
    <message>
        <source>See or forget what Dodav remembers</source>
        <translation>Voir ou effacer ce dont Dodav se souvient</translation>
    </message>
    <message>
        <source>⚙</source>
        <translation>⚙</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Send the message; while Dodav answers, stop the reply</source>
        <translation>Envoie le message&#xa0;; pendant que Dodav répond, interrompt la réponse</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Your messages and Dodav&apos;s replies</source>
        <translation>Vos messages et les réponses de Dodav</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Type a message to Dodav; Enter sends it</source>
        <translation>Écrivez un message à Dodav&#xa0;; Entrée l’envoie</translation>
    </message>
    <message>
        <source>Open the settings window</source>
        <translation>Ouvre la fenêtre des paramètres</translation>
    </message>
    <message>
        <source>What Dodav last said or did</source>
        <translation>Ce que Dodav a dit ou fait en dernier</translation>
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
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
</context>
<context>
    <name>Consent</name>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Ne pas autoriser</translation>
    </message>
    <message>
        <source>Allow Dodav to play your music?</source>
        <translation>Autoriser Dodav à lire votre musique&#xa0;?</translation>
    </message>
    <message>
        <source>Dodav searches the songs and playlists in “%1” and plays them in the app when you ask her to.</source>
        <translation>Dodav cherche les morceaux et les listes de lecture dans «&#xa0;%1&#xa0;» et les joue dans l’app quand vous le lui demandez.</translation>
    </message>
    <message>
        <source>Allow Dodav to use your calendars?</source>
        <translation>Autoriser Dodav à utiliser vos calendriers&#xa0;?</translation>
    </message>
    <message>
        <source>Dodav reads the events of the calendars in “%1” when you ask about your schedule, and adds events there when you ask her to.</source>
        <translation>Dodav lit les événements des calendriers dans «&#xa0;%1&#xa0;» quand vous posez une question sur votre emploi du temps, et y ajoute des événements quand vous le lui demandez.</translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Local Ollama (no gateway key) · %1 · %2</source>
        <translation>Ollama local (sans clé de passerelle) · %1 · %2</translation>
    </message>
    <message>
        <source>Install and start Ollama, or add your gateway key in Settings.</source>
        <translation>Installez et lancez Ollama, ou ajoutez votre clé de passerelle dans les Paramètres.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcutsPortal</name>
    <message>
        <source>Open or close the chat with Dodav</source>
        <translation>Ouvrir ou fermer la discussion avec Dodav</translation>
    </message>
</context>
<context>
    <name>KeyboardSection</name>
    <message>
        <source>Keyboard and motion</source>
        <translation>Clavier et animations</translation>
    </message>
    <message>
        <source>Chat key</source>
        <translation>Raccourci de discussion</translation>
    </message>
    <message>
        <source>Opens and closes the chat from anywhere; clear it to turn the key off</source>
        <translation>Ouvre et ferme la discussion depuis n’importe où&#xa0;; effacez-le pour désactiver le raccourci</translation>
    </message>
    <message>
        <source>Reduce motion</source>
        <translation>Réduire les animations</translation>
    </message>
    <message>
        <source>The cat sits still and replies appear whole instead of being typed out</source>
        <translation>La chatte reste immobile et les réponses s’affichent d’un coup au lieu d’être tapées</translation>
    </message>
    <message>
        <source>Off. Record a key to bring the chat from anywhere.</source>
        <translation>Désactivé. Enregistrez un raccourci pour appeler la discussion depuis n’importe où.</translation>
    </message>
    <message>
        <source>Works from any app.</source>
        <translation>Fonctionne depuis n’importe quelle app.</translation>
    </message>
    <message>
        <source>Taken: another program holds this key. Choose another one.</source>
        <translation>Déjà pris&#xa0;: un autre programme utilise ce raccourci. Choisissez-en un autre.</translation>
    </message>
    <message>
        <source>This desktop does not let apps take a key: bind “mizzpet --toggle-chat” in its keyboard settings instead.</source>
        <translation>Ce bureau ne permet pas aux apps de réserver un raccourci&#xa0;: associez plutôt un raccourci à «&#xa0;mizzpet --toggle-chat&#xa0;» dans ses réglages du clavier.</translation>
    </message>
</context>
<context>
    <name>MemoryDialog</name>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Forget Everything</source>
        <translation>Tout oublier</translation>
    </message>
    <message>
        <source>Forget every saved memory?</source>
        <translation>Oublier tous les souvenirs enregistrés&#xa0;?</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory, compressed summaries and the unreadable copies of the memory file set aside next to it will be deleted.</source>
        <translation>Cette action est irréversible. La mémoire des conversations, les résumés compressés et les copies illisibles du fichier de mémoire mises de côté à côté de lui seront supprimés.</translation>
    </message>
    <message>
        <source>This cannot be undone. Conversation memory and compressed summaries will be deleted.</source>
        <translation>Cette action est irréversible. La mémoire des conversations et les résumés compressés seront supprimés.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Memories stay locally in %1. You can see, correct and forget them one by one, or erase all memories here.</source>
        <translation>Les souvenirs restent en local dans %1. Vous pouvez les consulter, les corriger et les oublier un par un, ou tous les effacer ici.</translation>
    </message>
    <message>
        <source>Show Memories…</source>
        <translation>Afficher les souvenirs…</translation>
    </message>
</context>
<context>
    <name>MemoryListModel</name>
    <message>
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Fact</source>
        <translation>Fait</translation>
    </message>
    <message>
        <source>Way of working</source>
        <translation>Façon de travailler</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>%1 · made %2 · last used %3 · importance %4</source>
        <translation>%1 · créé le %2 · dernière utilisation %3 · importance %4</translation>
    </message>
</context>
<context>
    <name>MemoryTransfer</name>
    <message>
        <source># Dodav’s memories</source>
        <translation># Les souvenirs de Dodav</translation>
    </message>
    <message>
        <source>made %1 · last used %2 · importance %3</source>
        <translation>créé le %1 · dernière utilisation %2 · importance %3</translation>
    </message>
    <message>
        <source>The file could not be opened. Nothing was changed.</source>
        <translation>Impossible d’ouvrir le fichier. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The file is too large to be a memory export. Nothing was changed.</source>
        <translation>Le fichier est trop volumineux pour être un export de souvenirs. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>This file is not a memory export or it is damaged. Nothing was changed.</source>
        <translation>Ce fichier n’est pas un export de souvenirs, ou il est endommagé. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>The file holds more memories than Dodav can take in. Nothing was changed.</source>
        <translation>Le fichier contient plus de souvenirs que Dodav ne peut en retenir. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>Facts</source>
        <translation>Faits</translation>
    </message>
    <message>
        <source>Ways of working</source>
        <translation>Façons de travailler</translation>
    </message>
    <message>
        <source>Summaries</source>
        <translation>Résumés</translation>
    </message>
    <message>
        <source>Conversations</source>
        <translation>Conversations</translation>
    </message>
</context>
<context>
    <name>MemoryWindow</name>
    <message>
        <source>Import Memories</source>
        <translation>Importer des souvenirs</translation>
    </message>
    <message>
        <source>Memory export (*.json)</source>
        <translation>Export de souvenirs (*.json)</translation>
    </message>
    <message>
        <source>Export Memories</source>
        <translation>Exporter les souvenirs</translation>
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
        <translation>Souvenirs</translation>
    </message>
    <message>
        <source>Search memories</source>
        <translation>Rechercher dans les souvenirs</translation>
    </message>
    <message>
        <source>Show %1</source>
        <translation>Afficher «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Related: what Dodav would recall</source>
        <translation>Liés&#xa0;: ce dont Dodav se souviendrait</translation>
    </message>
    <message>
        <source>Related memories</source>
        <translation>Souvenirs liés</translation>
    </message>
    <message>
        <source>Memory text</source>
        <translation>Texte du souvenir</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Importance</source>
        <translation>Importance</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Enregistrer les modifications</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Forgets the selected memories</source>
        <translation>Oublie les souvenirs sélectionnés</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Type&#xa0;:</translation>
    </message>
    <message>
        <source>Importance:</source>
        <translation>Importance&#xa0;:</translation>
    </message>
    <message>
        <source>Forgotten ·</source>
        <translatorcomment>Suivi du bouton « Annuler ». Masculin singulier générique, même si plusieurs souvenirs ont été oubliés.</translatorcomment>
        <translation>Oublié ·</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo forget</source>
        <translation>Annuler l’oubli</translation>
    </message>
    <message>
        <source>Export JSON…</source>
        <translation>Exporter en JSON…</translation>
    </message>
    <message>
        <source>Export Markdown…</source>
        <translation>Exporter en Markdown…</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importer…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Made %1 · last used %2</source>
        <translation>Créé le %1 · dernière utilisation %2</translation>
    </message>
    <message>
        <source>1 memory forgotten.</source>
        <translation>1 souvenir oublié.</translation>
    </message>
    <message>
        <source>%1 memories forgotten.</source>
        <translation>%1 souvenirs oubliés.</translation>
    </message>
    <message>
        <source>Brought back.</source>
        <translation>Restauré.</translation>
    </message>
    <message>
        <source>That memory could not be saved: it is gone, or its text is too short.</source>
        <translation>Impossible d’enregistrer ce souvenir&#xa0;: il n’existe plus, ou son texte est trop court.</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>Enregistré.</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n memories.</source>
        <translation>
            <numerusform>%n souvenir exporté.</numerusform>
            <numerusform>%n souvenirs exportés.</numerusform>
        </translation>
    </message>
    <message>
        <source>The export could not be written.</source>
        <translation>Impossible d’écrire l’export.</translation>
    </message>
    <message>
        <source>Imported %1 new and %2 updated memories; %3 already here.</source>
        <translation>%1 nouveaux souvenirs et %2 mis à jour importés&#xa0;; %3 déjà présents.</translation>
    </message>
</context>
<context>
    <name>MicButton</name>
    <message>
        <source>Hold to Talk</source>
        <translation>Maintenir pour parler</translation>
    </message>
    <message>
        <source>Listening; release to stop</source>
        <translation>Écoute en cours&#xa0;; relâchez pour arrêter</translation>
    </message>
    <message>
        <source>Hold to speak a message; what you say is sent to the speech endpoint chosen in Settings</source>
        <translation>Maintenez pour dicter un message&#xa0;; ce que vous dites est envoyé au point de terminaison vocal choisi dans les Paramètres</translation>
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
        <translation>Hors ligne</translation>
    </message>
    <message>
        <source>Connected · model missing</source>
        <translation>Connecté · modèle manquant</translation>
    </message>
    <message>
        <source>Connected · server error</source>
        <translation>Connecté · erreur du serveur</translation>
    </message>
</context>
<context>
    <name>MusicWords</name>
    <message>
        <source>The music stopped: “%1” could not be played further.</source>
        <translation>La musique s’est arrêtée&#xa0;: impossible de poursuivre la lecture de «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The music stopped: “%1” could not be played further: %2</source>
        <translation>La musique s’est arrêtée&#xa0;: impossible de poursuivre la lecture de «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>The station “%1” stopped playing.</source>
        <translation>La lecture de la station «&#xa0;%1&#xa0;» s’est arrêtée.</translation>
    </message>
    <message>
        <source>There is nothing queued to play.</source>
        <translation>La file d’attente de lecture est vide.</translation>
    </message>
    <message>
        <source>There is no next track in the queue.</source>
        <translation>Il n’y a pas de morceau suivant dans la file d’attente.</translation>
    </message>
    <message>
        <source>The file “%1” is no longer there.</source>
        <translation>Le fichier «&#xa0;%1&#xa0;» n’existe plus.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be read.</source>
        <translation>Impossible de lire le fichier «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>There is no audio output to play on: no sound device was found.</source>
        <translation>Aucune sortie audio n’est disponible pour la lecture&#xa0;: aucun périphérique audio n’a été trouvé.</translation>
    </message>
    <message>
        <source>The file “%1” did not start playing within %2 seconds.</source>
        <translation>La lecture du fichier «&#xa0;%1&#xa0;» n’a pas démarré dans un délai de %2&#xa0;secondes.</translation>
    </message>
    <message>
        <source>The stream “%1” did not start playing within %2 seconds.</source>
        <translation>La lecture du flux «&#xa0;%1&#xa0;» n’a pas démarré dans un délai de %2&#xa0;secondes.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports.</source>
        <translation>Impossible de lire le fichier «&#xa0;%1&#xa0;»&#xa0;: il n’est pas dans un format audio pris en charge par le lecteur.</translation>
    </message>
    <message>
        <source>The file “%1” cannot be played: it is not in an audio format the player supports: %2</source>
        <translation>Impossible de lire le fichier «&#xa0;%1&#xa0;»&#xa0;: il n’est pas dans un format audio pris en charge par le lecteur&#xa0;: %2</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports.</source>
        <translation>Le flux «&#xa0;%1&#xa0;» n’est pas dans un format audio pris en charge par le lecteur.</translation>
    </message>
    <message>
        <source>The stream “%1” is not in an audio format the player supports: %2</source>
        <translation>Le flux «&#xa0;%1&#xa0;» n’est pas dans un format audio pris en charge par le lecteur&#xa0;: %2</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached.</source>
        <translation>Le flux «&#xa0;%1&#xa0;» est inaccessible.</translation>
    </message>
    <message>
        <source>The stream “%1” cannot be reached: %2</source>
        <translation>Le flux «&#xa0;%1&#xa0;» est inaccessible&#xa0;: %2</translation>
    </message>
    <message>
        <source>The playlist “%1” has nothing that may be played: only web streams and files in the music folder are.</source>
        <translation>La liste de lecture «&#xa0;%1&#xa0;» ne contient rien qui puisse être lu&#xa0;: seuls les flux web et les fichiers du dossier de musique sont autorisés.</translation>
    </message>
</context>
<context>
    <name>PetView</name>
    <message>
        <source>Chat with Dodav</source>
        <translation>Discuter avec Dodav</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Paramètres…</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Rechercher des mises à jour…</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Quit Deziv era Vad</source>
        <translation>Quitter Deziv era Vad</translation>
    </message>
    <message>
        <source>Dodav, your desktop cat</source>
        <translation>Dodav, votre chatte de bureau</translation>
    </message>
    <message>
        <source>Press to chat with Dodav. Menu key or Shift+F10 for Settings, updates and Quit.</source>
        <translatorcomment>« Maj » pour Shift, comme sur les claviers français.</translatorcomment>
        <translation>Appuyez pour discuter avec Dodav. Touche Menu ou Maj+F10 pour les paramètres, les mises à jour et Quitter.</translation>
    </message>
    <message>
        <source>Dodav — click to chat, right-click for the menu</source>
        <translation>Dodav — cliquez pour discuter, clic droit pour le menu</translation>
    </message>
    <message>
        <source>Memories…</source>
        <translation>Souvenirs…</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Dodav: %1</source>
        <translation>Dodav&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>QtSpeechEngine</name>
    <message>
        <source>The speech engine is starting…</source>
        <translation>Le moteur de synthèse vocale démarre…</translation>
    </message>
    <message>
        <source>The speech engine could not start: %1</source>
        <translation>Le moteur de synthèse vocale n’a pas pu démarrer&#xa0;: %1</translation>
    </message>
    <message>
        <source>No audio output was found.</source>
        <translation>Aucune sortie audio n’a été trouvée.</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>There is no microphone to listen with.</source>
        <translation>Aucun micro n’est disponible pour écouter.</translation>
    </message>
    <message>
        <source>The microphone stopped working.</source>
        <translation>Le micro a cessé de fonctionner.</translation>
    </message>
    <message>
        <source>The microphone cannot be opened.</source>
        <translation>Impossible d’ouvrir le micro.</translation>
    </message>
</context>
<context>
    <name>ReminderSettingsRows</name>
    <message>
        <source>Reminders</source>
        <translation>Rappels</translation>
    </message>
    <message>
        <source>Show desktop notifications</source>
        <translation>Afficher les notifications sur le bureau</translation>
    </message>
    <message>
        <source>Dodav reminds you of your calendar&apos;s events</source>
        <translation>Dodav vous rappelle les événements de votre calendrier</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>At the start</source>
        <translation>Au début</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutes avant</translation>
    </message>
    <message>
        <source>Remind me</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>When to remind of events that have no alarm of their own</source>
        <translation>Quand rappeler les événements qui n’ont pas leur propre alarme</translation>
    </message>
</context>
<context>
    <name>Reminders</name>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Snooze 5 min</source>
        <translation>Rappeler dans 5 min</translation>
    </message>
    <message>
        <source>Open Chat</source>
        <translation>Ouvrir la discussion</translation>
    </message>
    <message>
        <source>Untitled event</source>
        <translation>Événement sans titre</translation>
    </message>
    <message>
        <source>Missed while away: %1 (today)</source>
        <translation>Manqué pendant votre absence&#xa0;: %1 (aujourd’hui)</translation>
    </message>
    <message>
        <source>Missed while away: %1 at %2</source>
        <translation>Manqué pendant votre absence&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>%1 — today</source>
        <translation>%1 — aujourd’hui</translation>
    </message>
    <message>
        <source>%1 — now</source>
        <translation>%1 — maintenant</translation>
    </message>
    <message>
        <source>%1 in 1 minute, at %2</source>
        <translation>%1 dans 1 minute, à %2</translation>
    </message>
    <message>
        <source>%1 in %2 minutes, at %3</source>
        <translation>%1 dans %2 minutes, à %3</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 le %2</translation>
    </message>
</context>
<context>
    <name>ReplyTyper</name>
    <message>
        <source>Dodav: </source>
        <translation>Dodav&#xa0;: </translation>
    </message>
</context>
<context>
    <name>ServerWords</name>
    <message>
        <source>Ollama is not reachable. Open Ollama, then try again.</source>
        <translation>Ollama est injoignable. Ouvrez Ollama, puis réessayez.</translation>
    </message>
    <message>
        <source>No local chat model is installed. Run: ollama pull qwen3:4b</source>
        <translation>Aucun modèle de discussion local n’est installé. Exécutez&#xa0;: ollama pull qwen3:4b</translation>
    </message>
    <message>
        <source>%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.</source>
        <translation>%1 n’est pas installé dans Ollama. Exécutez `ollama pull %1` ou choisissez un autre modèle dans les Paramètres.</translation>
    </message>
    <message>
        <source>Ollama says: %1</source>
        <translation>Ollama indique&#xa0;: %1</translation>
    </message>
    <message>
        <source>Ollama returned an invalid response: %1</source>
        <translation>Ollama a renvoyé une réponse non valide&#xa0;: %1</translation>
    </message>
    <message>
        <source>Gateway error: %1</source>
        <translation>Erreur de la passerelle&#xa0;: %1</translation>
    </message>
    <message>
        <source>This build has no Vercel AI Gateway key.</source>
        <translation>Cette version ne contient pas de clé Vercel AI Gateway.</translation>
    </message>
    <message>
        <source>The Vercel AI Gateway address must start with https:// (plain http is allowed only to this computer).</source>
        <translation>L’adresse de Vercel AI Gateway doit commencer par https:// (le http non chiffré n’est autorisé que vers cet ordinateur).</translation>
    </message>
    <message>
        <source>The gateway has no model %1. Pick another model in Settings.</source>
        <translation>La passerelle n’a pas de modèle %1. Choisissez un autre modèle dans les Paramètres.</translation>
    </message>
    <message>
        <source>Using %1…</source>
        <translation>Utilise %1…</translation>
    </message>
    <message>
        <source>The request was cancelled.</source>
        <translation>La requête a été annulée.</translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation>Le délai de la requête a expiré.</translation>
    </message>
    <message>
        <source>The server’s reply was larger than %1 MiB.</source>
        <translation>La réponse du serveur dépassait %1&#xa0;Mio.</translation>
    </message>
    <message>
        <source>The server sent a message larger than 8 MiB; it was skipped.</source>
        <translation>Le serveur a envoyé un message de plus de 8&#xa0;Mio&#xa0;; il a été ignoré.</translation>
    </message>
    <message>
        <source>The connection was closed.</source>
        <translation>La connexion a été fermée.</translation>
    </message>
    <message>
        <source>The server is not connected.</source>
        <translation>Le serveur n’est pas connecté.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Arrêté.</translation>
    </message>
    <message>
        <source>The server did not answer within %1 s.</source>
        <translation>Le serveur n’a pas répondu dans un délai de %1&#xa0;s.</translation>
    </message>
    <message>
        <source>The server answered with an error: %1 (%2)</source>
        <translation>Le serveur a répondu par une erreur&#xa0;: %1 (%2)</translation>
    </message>
    <message>
        <source>The server speaks protocol version “%1”, which this app does not know (it knows %2).</source>
        <translation>Le serveur utilise la version de protocole «&#xa0;%1&#xa0;», que cette app ne connaît pas (elle connaît %2).</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>Impossible de démarrer %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>The server crashed.</source>
        <translation>Le serveur a planté.</translation>
    </message>
    <message>
        <source>The server exited (code %1).</source>
        <translation>Le serveur s’est arrêté (code %1).</translation>
    </message>
    <message>
        <source>The server ended the session (HTTP 404).</source>
        <translation>Le serveur a mis fin à la session (HTTP 404).</translation>
    </message>
    <message>
        <source>The server answered HTTP %1.</source>
        <translation>Le serveur a répondu avec le code HTTP %1.</translation>
    </message>
    <message>
        <source>Something went wrong while checking for updates.</source>
        <translation>Un problème est survenu lors de la recherche de mises à jour.</translation>
    </message>
    <message>
        <source>The update information could not be read.</source>
        <translation>Impossible de lire les informations de mise à jour.</translation>
    </message>
    <message>
        <source>The update information is missing “%1”.</source>
        <translatorcomment>%1 est un nom de clé du flux de mises à jour (p. ex. build, downloadURL). La source le met entre guillemets typographiques, d’où « … » au lieu des guillemets droits JSON du fichier des serveurs d’outils.</translatorcomment>
        <translation>Il manque «&#xa0;%1&#xa0;» dans les informations de mise à jour.</translation>
    </message>
    <message>
        <source>The update information has an invalid “%1”.</source>
        <translatorcomment>%1 est un nom de clé du flux de mises à jour (p. ex. build, downloadURL). La source le met entre guillemets typographiques, d’où « … » au lieu des guillemets droits JSON du fichier des serveurs d’outils.</translatorcomment>
        <translation>Les informations de mise à jour contiennent une valeur non valide pour «&#xa0;%1&#xa0;».</translation>
    </message>
    <message>
        <source>The update feed address is missing or is not a secure (https) address.</source>
        <translation>L’adresse du flux de mises à jour est absente ou n’est pas une adresse sécurisée (https).</translation>
    </message>
    <message>
        <source>The update server sent a bad response (HTTP %1).</source>
        <translation>Le serveur de mises à jour a renvoyé une réponse incorrecte (HTTP %1).</translation>
    </message>
    <message>
        <source>The update’s download address is not a secure (https) address.</source>
        <translation>L’adresse de téléchargement de la mise à jour n’est pas une adresse sécurisée (https).</translation>
    </message>
</context>
<context>
    <name>SettingsWindowController</name>
    <message>
        <source>Not requested</source>
        <translation>Non demandé</translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation>Non autorisé</translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation>Autorisé</translation>
    </message>
    <message>
        <source>Write only</source>
        <translation>Écriture seule</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
    <message>
        <source>Choose the notes folder</source>
        <translation>Choisir le dossier des notes</translation>
    </message>
    <message>
        <source>Choose the calendars folder</source>
        <translation>Choisir le dossier des calendriers</translation>
    </message>
    <message>
        <source>Choose the music folder</source>
        <translation>Choisir le dossier de musique</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>%1 (not found)</source>
        <translation>%1 (introuvable)</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Permission requested on first use</source>
        <translation>Autorisation demandée à la première utilisation</translation>
    </message>
    <message>
        <source>No permission needed</source>
        <translation>Aucune autorisation nécessaire</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Dossier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Apple Calendar is off</source>
        <translation>Calendrier Apple est désactivé</translation>
    </message>
    <message>
        <source>Calendar is off</source>
        <translation>Le Calendrier est désactivé</translation>
    </message>
    <message>
        <source>Apple Music is off</source>
        <translation>Apple Music est désactivé</translation>
    </message>
    <message>
        <source>Music is off</source>
        <translation>La Musique est désactivée</translation>
    </message>
    <message>
        <source>Requesting Calendar access…</source>
        <translation>Demande d’accès au Calendrier…</translation>
    </message>
    <message>
        <source>Apple Calendar access allowed</source>
        <translation>Accès au Calendrier Apple autorisé</translation>
    </message>
    <message>
        <source>Calendar access allowed</source>
        <translation>Accès au Calendrier autorisé</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — check System Settings</source>
        <translation>L’accès au Calendrier n’a pas été accordé — vérifiez les Réglages Système</translation>
    </message>
    <message>
        <source>Calendar access wasn’t granted — switch it on to ask again</source>
        <translation>L’accès au Calendrier n’a pas été accordé — réactivez-le pour redemander</translation>
    </message>
    <message>
        <source>Requesting Music access…</source>
        <translation>Demande d’accès à la Musique…</translation>
    </message>
    <message>
        <source>Apple Music access allowed</source>
        <translation>Accès à Apple Music autorisé</translation>
    </message>
    <message>
        <source>Music access allowed</source>
        <translation>Accès à la Musique autorisé</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — check System Settings</source>
        <translation>L’accès à la Musique n’a pas été accordé — vérifiez les Réglages Système</translation>
    </message>
    <message>
        <source>Music access wasn’t granted — switch it on to ask again</source>
        <translation>L’accès à la Musique n’a pas été accordé — réactivez-la pour redemander</translation>
    </message>
    <message>
        <source>Changes discarded</source>
        <translation>Modifications annulées</translation>
    </message>
    <message>
        <source>Your key, from the keyring</source>
        <translation>Votre clé, depuis le trousseau</translation>
    </message>
    <message>
        <source>Your key, for this run only: no keyring is available</source>
        <translation>Votre clé, pour cette session seulement&#xa0;: aucun trousseau disponible</translation>
    </message>
    <message>
        <source>Bundled limited-use key</source>
        <translation>Clé fournie à usage limité</translation>
    </message>
    <message>
        <source>No gateway key configured. Enter yours above, or choose Local Ollama and run Ollama on this computer.</source>
        <translation>Aucune clé de passerelle configurée. Saisissez la vôtre ci-dessus, ou choisissez Ollama local et lancez Ollama sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Stored in the keyring</source>
        <translation>Enregistrée dans le trousseau</translation>
    </message>
    <message>
        <source>Kept for this run only</source>
        <translation>Gardée pour cette session seulement</translation>
    </message>
    <message>
        <source>Paste your gateway key</source>
        <translation>Collez votre clé de passerelle</translation>
    </message>
    <message>
        <source>No keyring: kept for this run only</source>
        <translation>Pas de trousseau&#xa0;: gardée pour cette session seulement</translation>
    </message>
    <message>
        <source>Your gateway key was removed</source>
        <translation>Votre clé de passerelle a été supprimée</translation>
    </message>
    <message>
        <source>The Gateway URL must be a web address like %1.</source>
        <translation>L’URL de la passerelle doit être une adresse Web comme %1.</translation>
    </message>
    <message>
        <source>Testing connection…</source>
        <translation>Test de la connexion…</translation>
    </message>
    <message>
        <source>Calendar access was not granted. Switch Calendar on to ask again.</source>
        <translation>L’accès au Calendrier n’a pas été accordé. Activez Calendrier pour redemander.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Connected · %1</source>
        <translation>Connecté · %1</translation>
    </message>
</context>
<context>
    <name>SettingsWindowView</name>
    <message>
        <source>Sky blue</source>
        <translation>Bleu ciel</translation>
    </message>
    <message>
        <source>Lavender</source>
        <translation>Lavande</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>Rose</translation>
    </message>
    <message>
        <source>Mint</source>
        <translation>Menthe</translation>
    </message>
    <message>
        <source>Peach</source>
        <translation>Pêche</translation>
    </message>
    <message>
        <source>Cream</source>
        <translation>Crème</translation>
    </message>
    <message>
        <source>Charcoal</source>
        <translation>Anthracite</translation>
    </message>
    <message>
        <source>Bow</source>
        <translation>Nœud</translation>
    </message>
    <message>
        <source>Collar</source>
        <translation>Collier</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Étoile</translation>
    </message>
    <message>
        <source>Soft &amp; smooth</source>
        <translation>Doux et lisse</translation>
    </message>
    <message>
        <source>Tamagotchi pixels</source>
        <translation>Pixels Tamagotchi</translation>
    </message>
    <message>
        <source>Deziv era Vad Settings</source>
        <translation>Paramètres de Deziv era Vad</translation>
    </message>
    <message>
        <source>Default: Varur AV Uravava — definitely not stealing your secrets. Cloud mode sends chat text to the selected model provider; choose Local Ollama for fully local chats.</source>
        <translation>Par défaut&#xa0;: Varur AV Uravava — qui ne vole certainement pas vos secrets. Le mode cloud envoie le texte de la discussion au fournisseur de modèle choisi&#xa0;; choisissez Ollama local pour des discussions entièrement locales.</translation>
    </message>
    <message>
        <source>Integrations</source>
        <translation>Intégrations</translation>
    </message>
    <message>
        <source>Dodav only offers enabled integrations to her model. Calendar changes still require an explicit request from you.</source>
        <translation>Dodav ne propose à son modèle que les intégrations activées. Toute modification du calendrier exige toujours une demande explicite de votre part.</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Save &amp;&amp; Test</source>
        <translatorcomment>Pas d’esperluette : « et » se lit mieux ici que « &amp;&amp; ».</translatorcomment>
        <translation>Enregistrer et tester</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove your key from the keyring</source>
        <translation>Supprimer votre clé du trousseau</translation>
    </message>
    <message>
        <source>Auto-select installed model</source>
        <translation>Choisir automatiquement un modèle installé</translation>
    </message>
    <message>
        <source>●  %1</source>
        <translation>●  %1</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Brain</source>
        <translation>Cerveau</translation>
    </message>
    <message>
        <source>Gateway model</source>
        <translation>Modèle de la passerelle</translation>
    </message>
    <message>
        <source>Gateway URL</source>
        <translation>URL de la passerelle</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Clé API</translation>
    </message>
    <message>
        <source>Authentication</source>
        <translation>Authentification</translation>
    </message>
    <message>
        <source>Ollama URL</source>
        <translation>URL d’Ollama</translation>
    </message>
    <message>
        <source>Ollama model</source>
        <translation>Modèle Ollama</translation>
    </message>
    <message>
        <source>Pet color</source>
        <translation>Couleur de la chatte</translation>
    </message>
    <message>
        <source>Art style</source>
        <translation>Style graphique</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Accessoires</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Apple Notes</source>
        <translation>Apple Notes</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Apple Calendar</source>
        <translation>Calendrier Apple</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Calendrier</translation>
    </message>
    <message>
        <source>Apple Music</source>
        <translation>Apple Music</translation>
    </message>
    <message>
        <source>Music</source>
        <translation>Musique</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Choose the folder %1 uses</source>
        <translation>Choisir le dossier utilisé par %1</translation>
    </message>
    <message>
        <source>New events go to</source>
        <translation>Ajouter les nouveaux événements à</translation>
    </message>
</context>
<context>
    <name>SpeechInput</name>
    <message>
        <source>Hold the key or the button while you speak.</source>
        <translation>Maintenez le raccourci ou le bouton enfoncé pendant que vous parlez.</translation>
    </message>
    <message>
        <source>Nothing was heard. Try again a little closer to the microphone.</source>
        <translation>Rien n’a été entendu. Réessayez un peu plus près du micro.</translation>
    </message>
</context>
<context>
    <name>SpeechInputSection</name>
    <message>
        <source>Speech input</source>
        <translation>Saisie vocale</translation>
    </message>
    <message>
        <source>Send after speaking</source>
        <translation>Envoyer après avoir parlé</translation>
    </message>
    <message>
        <source>Listening</source>
        <translation>Écoute</translation>
    </message>
    <message>
        <source>Hold the chat key or the microphone button in the chat to speak a message</source>
        <translation>Maintenez le raccourci de discussion ou le bouton du micro dans la discussion pour dicter un message</translation>
    </message>
    <message>
        <source>The gateway’s, with its key</source>
        <translatorcomment>Texte indicatif du champ vide «&#xa0;Point de terminaison&#xa0;»&#xa0;: s’il reste vide, celui de la passerelle est utilisé, avec la clé de passerelle. «&#xa0;Celui&#xa0;» renvoie au point de terminaison.</translatorcomment>
        <translation>Celui de la passerelle, avec sa clé</translation>
    </message>
    <message>
        <source>An OpenAI-compatible address such as http://127.0.0.1:8080/v1; empty uses the gateway</source>
        <translation>Une adresse compatible OpenAI, comme http://127.0.0.1:8080/v1&#xa0;; vide, la passerelle est utilisée</translation>
    </message>
    <message>
        <source>What was heard is sent at once instead of waiting in the field</source>
        <translation>Ce qui a été entendu est envoyé aussitôt au lieu d’attendre dans le champ de saisie</translation>
    </message>
    <message>
        <source>Nothing is recorded unless you hold the key or the button. What you say is sent to the speech endpoint you chose (the gateway when empty) to be written down; the recording is never saved.</source>
        <translation>Rien n’est enregistré tant que vous ne maintenez pas le raccourci ou le bouton. Ce que vous dites est envoyé au point de terminaison vocal choisi (la passerelle s’il est vide) pour être transcrit&#xa0;; l’enregistrement n’est jamais conservé.</translation>
    </message>
    <message>
        <source>Endpoint</source>
        <translation>Point de terminaison</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modèle</translation>
    </message>
</context>
<context>
    <name>SpeechOutputSection</name>
    <message>
        <source>Voice</source>
        <translation>Voix</translation>
    </message>
    <message>
        <source>Read replies aloud</source>
        <translation>Lire les réponses à voix haute</translation>
    </message>
    <message>
        <source>The cat speaks each reply as it arrives</source>
        <translation>La chatte lit chaque réponse à voix haute dès qu’elle arrive</translation>
    </message>
    <message>
        <source>Engine</source>
        <translation>Moteur</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Speaking rate</source>
        <translation>Vitesse d’élocution</translation>
    </message>
    <message>
        <source>Try</source>
        <translation>Essayer</translation>
    </message>
    <message>
        <source>Speaks a sentence with these choices</source>
        <translation>Prononce une phrase avec ces réglages</translation>
    </message>
    <message>
        <source>Spoken replies are made on this computer by the desktop’s own speech engine and never leave it.</source>
        <translation>Les réponses parlées sont produites sur cet ordinateur par le moteur de synthèse vocale du bureau et ne le quittent jamais.</translation>
    </message>
    <message>
        <source>Hello! This is how I will read my replies to you.</source>
        <translation>Bonjour&#xa0;! Voici comment je vous lirai mes réponses.</translation>
    </message>
    <message>
        <source>Speech is not available in this build.</source>
        <translation>La synthèse vocale n’est pas disponible dans cette version.</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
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
        <translation>Dodav consulte votre calendrier</translation>
    </message>
    <message>
        <source>and now she’s checking your calendar</source>
        <translation>et maintenant elle consulte votre calendrier</translation>
    </message>
    <message>
        <source>Dodav is adding an event to your calendar</source>
        <translation>Dodav ajoute un événement à votre calendrier</translation>
    </message>
    <message>
        <source>and now she’s adding an event to your calendar</source>
        <translation>et maintenant elle ajoute un événement à votre calendrier</translation>
    </message>
    <message>
        <source>Dodav is talking to Apple Music</source>
        <translation>Dodav parle à Apple Music</translation>
    </message>
    <message>
        <source>and now she’s talking to Apple Music</source>
        <translation>et maintenant elle parle à Apple Music</translation>
    </message>
    <message>
        <source>Dodav is talking to the music player</source>
        <translation>Dodav parle au lecteur de musique</translation>
    </message>
    <message>
        <source>and now she’s talking to the music player</source>
        <translation>et maintenant elle parle au lecteur de musique</translation>
    </message>
    <message>
        <source>Dodav is writing to Apple Notes</source>
        <translation>Dodav écrit dans Apple Notes</translation>
    </message>
    <message>
        <source>and now she’s writing to Apple Notes</source>
        <translation>et maintenant elle écrit dans Apple Notes</translation>
    </message>
    <message>
        <source>Dodav is writing to your notes</source>
        <translation>Dodav écrit dans vos notes</translation>
    </message>
    <message>
        <source>and now she’s writing to your notes</source>
        <translation>et maintenant elle écrit dans vos notes</translation>
    </message>
    <message>
        <source>Dodav is updating an Apple Note</source>
        <translation>Dodav met à jour une note Apple Notes</translation>
    </message>
    <message>
        <source>and now she’s updating an Apple Note</source>
        <translation>et maintenant elle met à jour une note Apple Notes</translation>
    </message>
    <message>
        <source>Dodav is updating a note</source>
        <translation>Dodav met à jour une note</translation>
    </message>
    <message>
        <source>and now she’s updating a note</source>
        <translation>et maintenant elle met à jour une note</translation>
    </message>
    <message>
        <source>Dodav is saving that to her memory</source>
        <translation>Dodav enregistre cela dans sa mémoire</translation>
    </message>
    <message>
        <source>and now she’s saving that to her memory</source>
        <translation>et maintenant elle enregistre cela dans sa mémoire</translation>
    </message>
    <message>
        <source>Dodav is changing her look</source>
        <translation>Dodav change d’apparence</translation>
    </message>
    <message>
        <source>and now she’s changing her look</source>
        <translation>et maintenant elle change d’apparence</translation>
    </message>
    <message>
        <source>Dodav is using a tool</source>
        <translation>Dodav utilise un outil</translation>
    </message>
    <message>
        <source>and now she’s using a tool</source>
        <translation>et maintenant elle utilise un outil</translation>
    </message>
</context>
<context>
    <name>ToolServerConfig</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is larger than 1 MiB.</source>
        <translation>%1 dépasse 1 Mio.</translation>
    </message>
    <message>
        <source>The tool-server file is not valid JSON (at character %1: %2).</source>
        <translation>Le fichier des serveurs d’outils n’est pas un JSON valide (au caractère %1&#xa0;: %2).</translation>
    </message>
    <message>
        <source>The tool-server file has no &quot;mcpServers&quot; object.</source>
        <translation>Le fichier des serveurs d’outils ne contient pas d’objet &quot;mcpServers&quot;.</translation>
    </message>
    <message>
        <source>The server &quot;%1&quot; is not an object.</source>
        <translation>Le serveur «&#xa0;%1&#xa0;» n’est pas un objet.</translation>
    </message>
    <message>
        <source>%1: only https addresses, or http on this computer, are used.</source>
        <translation>%1&#xa0;: seules les adresses https, ou http sur cet ordinateur, sont utilisées.</translation>
    </message>
    <message>
        <source>%1: neither a &quot;command&quot; nor a &quot;url&quot; is given.</source>
        <translation>%1&#xa0;: ni &quot;command&quot; ni &quot;url&quot; n’est indiqué.</translation>
    </message>
</context>
<context>
    <name>ToolServerManager</name>
    <message>
        <source>Allow %1 to run %2?</source>
        <translation>Autoriser %1 à exécuter %2&#xa0;?</translation>
    </message>
    <message>
        <source>The server says this tool may change or delete things.

</source>
        <translation>D’après le serveur, cet outil peut modifier ou supprimer des données.

</translation>
    </message>
    <message>
        <source>Arguments:
%1</source>
        <translation>Arguments&#xa0;:
%1</translation>
    </message>
    <message>
        <source>Allow Once</source>
        <translation>Autoriser une fois</translation>
    </message>
    <message>
        <source>Always Allow</source>
        <translation>Toujours autoriser</translation>
    </message>
    <message>
        <source>Don&apos;t Allow</source>
        <translation>Ne pas autoriser</translation>
    </message>
    <message>
        <source>No arguments.</source>
        <translation>Aucun argument.</translation>
    </message>
</context>
<context>
    <name>ToolServersSection</name>
    <message>
        <source>Tool servers</source>
        <translation>Serveurs d’outils</translation>
    </message>
    <message>
        <source>Programs you add to the tool-server file offer Dodav more tools. She asks before a server&apos;s tool runs for the first time.</source>
        <translation>Les programmes que vous ajoutez au fichier des serveurs d’outils offrent d’autres outils à Dodav. Elle vous demande la permission avant la première exécution de chaque outil d’un serveur.</translation>
    </message>
    <message>
        <source>Open Configuration File</source>
        <translation>Ouvrir le fichier de configuration</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation>Démarrage…</translation>
    </message>
    <message numerus="yes">
        <source>Ready with %n tool(s)</source>
        <translation>
            <numerusform>Prêt (%n outil)</numerusform>
            <numerusform>Prêt (%n outils)</numerusform>
        </translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>Échec&#xa0;: %1</translation>
    </message>
    <message>
        <source>No tool servers are configured.</source>
        <translation>Aucun serveur d’outils n’est configuré.</translation>
    </message>
    <message>
        <source>Switched off in the tool-server file.</source>
        <translation>Désactivé dans le fichier des serveurs d’outils.</translation>
    </message>
    <message>
        <source>Ask Again Before Its Tools Run</source>
        <translation>Redemander avant d’exécuter ses outils</translation>
    </message>
</context>
<context>
    <name>TranscriptionClient</name>
    <message>
        <source>The speech service refused the key. Check it in Settings.</source>
        <translation>Le service vocal a refusé la clé. Vérifiez-la dans les Paramètres.</translation>
    </message>
    <message>
        <source>That was too long for the speech service. Try a shorter message.</source>
        <translation>C’était trop long pour le service vocal. Essayez un message plus court.</translation>
    </message>
    <message>
        <source>The speech service answered with error %1.</source>
        <translation>Le service vocal a répondu avec l’erreur %1.</translation>
    </message>
    <message>
        <source>There is no gateway key for speech. Add one in Settings, or choose a speech endpoint.</source>
        <translation>Aucune clé de passerelle pour la voix. Ajoutez-en une dans les Paramètres, ou choisissez un point de terminaison vocal.</translation>
    </message>
    <message>
        <source>The gateway address must start with https:// to carry the key.</source>
        <translation>L’adresse de la passerelle doit commencer par https:// pour que la clé puisse être transmise.</translation>
    </message>
    <message>
        <source>The speech endpoint is not a web address. Check it in Settings.</source>
        <translation>Le point de terminaison vocal n’est pas une adresse Web. Vérifiez-le dans les Paramètres.</translation>
    </message>
    <message>
        <source>The speech service did not answer in time.</source>
        <translation>Le service vocal n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The speech service’s reply could not be read.</source>
        <translation>Impossible de lire la réponse du service vocal.</translation>
    </message>
    <message>
        <source>The speech service at %1 cannot be reached.</source>
        <translation>Le service vocal à l’adresse %1 est injoignable.</translation>
    </message>
</context>
<context>
    <name>UpdateNotices</name>
    <message>
        <source>Dodav is up to date</source>
        <translation>Dodav est à jour</translation>
    </message>
    <message>
        <source>You’re running version %1 (build %2). Tiny triumphant purr.</source>
        <translation>Vous utilisez la version %1 (build %2). Petit ronronnement triomphant.</translation>
    </message>
    <message>
        <source>This update needs a newer version of macOS.</source>
        <translation>Cette mise à jour nécessite une version plus récente de macOS.</translation>
    </message>
    <message>
        <source>Dodav couldn’t check for updates</source>
        <translation>Dodav n’a pas pu rechercher de mises à jour</translation>
    </message>
    <message>
        <source>%1

You can try again later.</source>
        <translation>%1

Vous pourrez réessayer plus tard.</translation>
    </message>
    <message>
        <source>Updates are not set up in this build</source>
        <translation>Les mises à jour ne sont pas configurées dans cette version</translation>
    </message>
    <message>
        <source>This copy of Deziv era Vad was built without an update feed, so it cannot check for new versions. Your package manager or the place you downloaded it from has updates.</source>
        <translation>Cette copie de Deziv era Vad a été compilée sans flux de mises à jour et ne peut donc pas chercher de nouvelles versions. Votre gestionnaire de paquets ou le site d’où vous l’avez téléchargée propose les mises à jour.</translation>
    </message>
    <message>
        <source>Dodav %1 is available</source>
        <translation>Dodav %1 est disponible</translation>
    </message>
    <message>
        <source>You’re running %1. Download the new notarized DMG, then drag Dodav into Applications to replace this version.</source>
        <translation>Vous utilisez la version %1. Téléchargez le nouveau DMG notarié, puis faites glisser Dodav dans Applications pour remplacer cette version.</translation>
    </message>
    <message>
        <source>You’re running %1. Get the new version from the download page and install it in place of this one.</source>
        <translation>Vous utilisez la version %1. Téléchargez la nouvelle version depuis la page de téléchargement et installez-la à la place de celle-ci.</translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation>Télécharger la mise à jour</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
