// Model-written reply text turned into the transcript's styled text.
#include "chat/ChatPresentation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ChatPresentation::Message message = ChatPresentation::splitStageDirection(text);
    const ChatStyledText rendered = ChatPresentation::renderedMarkdown(message.body);
    // One style per UTF-16 unit, and the runs cover the text exactly.
    if (rendered.attributes.size() != rendered.text.size()) std::abort();
    int covered = 0;
    for (const ChatStyledText::Run &run : rendered.runs()) {
        if (run.start != covered || run.length <= 0) std::abort();
        covered += run.length;
    }
    if (covered != rendered.text.size()) std::abort();
    return 0;
}
