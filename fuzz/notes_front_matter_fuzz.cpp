// Note files and their names are hand-editable; the title comes from the front matter or the name.
#include "integrations/FolderNotesTool.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const FolderNotesTool::Parsed parsed = FolderNotesTool::parse(content);
    if (parsed.frontMatterEnd > parsed.bodyStart || parsed.bodyStart > content.size()) std::abort();
    // A note the app writes reads back with its title and body.
    const QString title = QString::fromUtf8(content);
    const FolderNotesTool::Parsed own = FolderNotesTool::parse(FolderNotesTool::noteContent(title, parsed.body));
    if (own.title != title || own.body != parsed.body) std::abort();
    (void)FolderNotesTool::titleFromStem(FolderNotesTool::fileStem(title));
    (void)FolderNotesTool::titleFromStem(title);
    return 0;
}
