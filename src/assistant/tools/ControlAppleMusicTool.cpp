/*
 * Lets the model drive the music player with a required action from a fixed enum and an optional
 * query. Both are passed as given to the AppleMusicTool integration in ToolContext, and its text
 * becomes the result. The tool has its own appleMusicEnabled switch and refusal rather than
 * sharing a family base.
 */
#include "assistant/tools/ControlAppleMusicTool.h"

#include "platform/Wording.h"
#include "integrations/AppleMusicTool.h"

QString ControlAppleMusicTool::name() const { return QStringLiteral("control_apple_music"); }

JSONValue::Object ControlAppleMusicTool::schema() const {
    return functionSchema(
        Wording::pick(u"Control Apple Music on this Mac when the user explicitly asks to play music, a song, "
                      u"artist, or station, or asks to pause, resume, skip, or go back.",
                      u"Control the music player on this computer when the user explicitly asks to play music, a "
                      u"song, artist, or station, or asks to pause, resume, skip, or go back."),
        {{QStringLiteral("action"),
          stringParameter(
              {{QStringLiteral("enum"), JSONValue::Array{u"play", u"pause", u"resume", u"next", u"previous"}}})},
         {QStringLiteral("query"),
          describedString(u"Song, artist, album, station, radio, genre, or mood requested for play.")}},
        JSONValue::Array{u"action"});
}

QString ControlAppleMusicTool::activity() const {
    return Wording::pick(u"Dodav is talking to Apple Music", u"Dodav is talking to the music player");
}

bool ControlAppleMusicTool::isEnabled(const IntegrationSettings &integrations) const {
    return integrations.appleMusicEnabled;
}

QString ControlAppleMusicTool::disabledRefusal() const {
    return Wording::pick(u"Tool error: Apple Music is disabled in Settings.",
                         u"Tool error: Music is disabled in Settings.");
}

// Only the action's presence is checked here. Its value is forwarded as given, together with a
// query that may be an empty optional, and any throw from perform is worded by the registry.
QCoro::Task<QString> ControlAppleMusicTool::execute(OllamaToolCall call, ToolContext context) const {
    const auto action = textArgument(call, QStringLiteral("action"));
    if (!action) co_return QStringLiteral("Tool error: a music action is required.");
    const auto query = textArgument(call, QStringLiteral("query"));
    QString confirmation = co_await context.music->perform(*action, query);
    co_return confirmation;
}
