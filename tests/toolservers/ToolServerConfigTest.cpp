// The tool-server file, the names the model sees and the words it reads.

#include "ToolServerSupport.h"

#include "toolservers/ToolServerConfig.h"
#include "toolservers/ToolServerTool.h"

namespace {

// Checks four things: how the tool-server file is read, how a manager reloads it into the tool
// registry, how server and tool names become names the model may see, and how a tool's result
// becomes one text. The parser tests call ToolServerConfigFile directly. The reload tests go
// through ToolServerTestBase, which writes the file, builds the manager and waits for a server to
// settle before they look at the registry. Both kinds of test check that a bad entry or a bad file
// is reported and leaves the rest alone.
TEST(ToolServerConfig, ReadsAFilePastedFromAnotherAssistant) {
    const ToolServerConfigFile file = ToolServerConfigFile::parse(R"({
      "mcpServers": {
        "filesystem": {"command": "npx", "args": ["-y", "@modelcontextprotocol/server-filesystem", "/home/me/Shared"]},
        "memory": {"command": "npx", "args": ["-y", "@modelcontextprotocol/server-memory"],
                   "env": {"MEMORY_FILE_PATH": "/home/me/memory.jsonl"}, "enabled": false},
        "remote": {"url": "https://tools.example.com/mcp"},
        "local": {"url": "http://127.0.0.1:8931/mcp"},
        "plain": {"url": "http://tools.example.com/mcp"},
        "nothing": {}
      }})");
    EXPECT_TRUE(file.error.isEmpty());
    // Six entries go in. "plain" and "nothing" are skipped, and the four kept come back in name
    // order (filesystem, local, memory, remote), not in the file's order.
    ASSERT_EQ(file.servers.size(), 4);
    const ToolServerConfig &filesystem = file.servers[0];
    EXPECT_EQ(filesystem.name, QStringLiteral("filesystem"));
    EXPECT_EQ(filesystem.command, QStringLiteral("npx"));
    EXPECT_EQ(filesystem.args.size(), 3);
    EXPECT_TRUE(filesystem.enabled);
    EXPECT_EQ(file.servers[1].name, QStringLiteral("local"));
    EXPECT_TRUE(file.servers[1].isHttp());
    EXPECT_EQ(file.servers[2].env.value(QStringLiteral("MEMORY_FILE_PATH")), QStringLiteral("/home/me/memory.jsonl"));
    // A switched-off entry is still read and kept; it is only marked off.
    EXPECT_FALSE(file.servers[2].enabled);
    EXPECT_EQ(file.servers[3].url, QUrl(QStringLiteral("https://tools.example.com/mcp")));
    // Plain http off this computer and an entry with nothing to start are skipped with a word.
    ASSERT_EQ(file.warnings.size(), 2);
    // Only the http warning's wording is checked; the skipped empty entry is just counted.
    EXPECT_TRUE(file.warnings.join(QLatin1Char('\n')).contains(QStringLiteral("plain: only https")));
}

TEST(ToolServerConfig, RefusesAMalformedFileWhole) {
    // The inputs are unclosed JSON, an array at the top, the wrong top-level key, and a server
    // that is a number rather than an object.
    for (const char *text : {"{\"mcpServers\": {\"a\": {\"command\": \"x\"}", "[]", "{\"servers\": {}}",
                             "{\"mcpServers\": {\"a\": 3}}"}) {
        const ToolServerConfigFile file = ToolServerConfigFile::parse(text);
        EXPECT_FALSE(file.error.isEmpty()) << text;
        // One bad entry refuses the whole file, so no server is kept from a partly valid text.
        EXPECT_TRUE(file.servers.isEmpty()) << text;
    }
    // A file that does not exist is not an error; it reads as no servers.
    EXPECT_TRUE(ToolServerConfigFile::read(QStringLiteral("/nonexistent/mcp.json")).error.isEmpty());
}

TEST(ToolServerConfig, LivesInTheAppsConfigurationFolder) {
    // TestMain points XDG_CONFIG_HOME into the temporary home, so this path never touches a real
    // user's folder.
    EXPECT_EQ(ToolServerConfigFile::defaultPath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/MizzPet/mcp.json"));
}

class ReloadTest : public ToolServerTestBase {};

TEST_F(ReloadTest, AMalformedFileIsReportedAndChangesNothingElse) {
    writeConfig({{QStringLiteral("everything"), fakeEntry()}});
    makeManager();
    ASSERT_EQ(settled(QStringLiteral("everything")).state(), ToolServer::State::ready);
    // Snapshot of the tool names taken while the good file is in force, to compare against after
    // the bad reload.
    const QStringList offered = registry.names();
    writeConfigText("{\"mcpServers\": {");
    manager->reload();
    EXPECT_FALSE(manager->configError().isEmpty());
    EXPECT_EQ(manager->server(QStringLiteral("everything"))->state(), ToolServer::State::ready);
    // A failed reload keeps the running server and every tool it offered.
    EXPECT_EQ(registry.names(), offered);
    // A server left out of the file is stopped and its tools go.
    writeConfig({});
    manager->reload();
    EXPECT_TRUE(manager->configError().isEmpty());
    // An empty file leaves only the built-in tools.
    EXPECT_EQ(registry.names(), ToolRegistry::standard().names());
}

TEST_F(ReloadTest, SwitchedOffServersAndToolsAreNotOffered) {
    QJsonObject off = fakeEntry();
    off.insert(QStringLiteral("enabled"), false);
    writeConfig({{QStringLiteral("on"), fakeEntry()}, {QStringLiteral("off"), off}});
    makeManager();
    settled(QStringLiteral("on"));
    EXPECT_EQ(manager->server(QStringLiteral("off"))->state(), ToolServer::State::off);
    const QStringList builtIn = ToolRegistry::standard().names();
    // The built-in tools keep their place and their schemas.
    EXPECT_EQ(registry.names().mid(0, builtIn.size()), builtIn);
    for (qsizetype i = 0; i < builtIn.size(); ++i)
        EXPECT_EQ(registry.allSchemas()[i], ToolRegistry::standard().allSchemas()[i]);
    // The running fake server adds 13 tools; the switched-off server adds none.
    EXPECT_EQ(registry.names().size(), builtIn.size() + 13);
    EXPECT_EQ(registry.activity(QStringLiteral("on__echo")), QStringLiteral("Using on…"));

    // Turning one tool off removes only its own name: 13 becomes 12.
    manager->setToolOn(QStringLiteral("on"), QStringLiteral("echo"), false);
    EXPECT_FALSE(registry.names().contains(QStringLiteral("on__echo")));
    EXPECT_EQ(registry.names().size(), builtIn.size() + 12);
    manager->setServerOn(QStringLiteral("on"), false);
    EXPECT_EQ(registry.names(), builtIn);
    EXPECT_EQ(manager->server(QStringLiteral("on"))->state(), ToolServer::State::off);
    manager->setServerOn(QStringLiteral("on"), true);
    // Switching the server back on restarts it asynchronously, so the test waits. It expects 12,
    // not 13, because echo's own off choice outlived the restart.
    EXPECT_TRUE(spinUntil([&] { return registry.names().size() == builtIn.size() + 12; }));
}

TEST(ToolServerNames, AreMadeSafeShortAndDistinct) {
    struct Case {
        const char *server, *tool;
        QSet<QString> taken;
        const char *expected;
    };
    const QString sixty(60, QLatin1Char('a'));
    // Spaces, dots and slashes become "_". A taken name gets "_2", then "_3". Each non-ASCII
    // letter also becomes "_": "ü ï" gives "___", and the "__" separator makes five.
    const Case cases[] = {
        {"everything", "get-tiny-image", {}, "everything__get-tiny-image"},
        {"my server", "read.file/v2", {}, "my_server__read_file_v2"},
        {"fs", "echo", {QStringLiteral("fs__echo")}, "fs__echo_2"},
        {"fs", "echo", {QStringLiteral("fs__echo"), QStringLiteral("fs__echo_2")}, "fs__echo_3"},
        {"ü ï", "tool", {}, "_____tool"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(safeToolName(QString::fromUtf8(c.server), QLatin1String(c.tool), c.taken), QLatin1String(c.expected));
    // 60 + 2 + 4 = 66 characters, so the name is cut to 64.
    const QString longName = safeToolName(sixty, QStringLiteral("tool"), {});
    EXPECT_EQ(longName.size(), 64);
    // The "_2" suffix still fits within 64, so the base is shortened further to make room.
    const QString second = safeToolName(sixty, QStringLiteral("tool"), {longName});
    EXPECT_EQ(second.size(), 64);
    EXPECT_TRUE(second.endsWith(QStringLiteral("_2")));
}

TEST(ToolServerResults, ReadAsOneTextForTheModel) {
    const auto result = [](const char *json) { return describeToolResult(QJsonDocument::fromJson(json).object()); };
    // Text parts are joined with a newline.
    EXPECT_EQ(result(R"({"content":[{"type":"text","text":"a"},{"type":"text","text":"b"}]})"), QStringLiteral("a\nb"));
    // With no content, the structured content is given as compact JSON.
    EXPECT_EQ(result(R"({"content":[],"structuredContent":{"n":1}})"), QStringLiteral(R"({"n":1})"));
    // With both present, the text comes first, then a blank line, then the JSON.
    EXPECT_EQ(result(R"({"content":[{"type":"text","text":"purr\n"}],"structuredContent":{"content":"purr\n"}})"),
              QStringLiteral("purr\n\n{\"content\":\"purr\\n\"}"));
    // A resource's blob is never passed on; only its URI and type are.
    EXPECT_EQ(result(R"({"content":[{"type":"resource","resource":{"uri":"file:///a.bin","mimeType":"application/zip","blob":"AAAA"}}]})"),
              QStringLiteral("[resource: file:///a.bin, application/zip]"));
    EXPECT_EQ(result(R"({"content":[{"type":"resource_link","uri":"test://1","name":"One"}]})"),
              QStringLiteral("[resource link: test://1 (One)]"));
    // An error result is prefixed with "Tool error: ".
    EXPECT_EQ(result(R"({"content":[{"type":"text","text":"Access denied"}],"isError":true})"),
              QStringLiteral("Tool error: Access denied"));
}

} // namespace
