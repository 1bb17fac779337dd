// Model-written reply text turned into the transcript's styled text.
#include "chat/ChatPresentation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const ChatPresentation::Message message = ChatPresentation::splitStageDirection(text);
    const ChatStyledText rendered = ChatPresentation::renderedMarkdown(message.body);
    // The runs cover the text exactly, and neighbours differ.
    int covered = 0;
    for (int i = 0; i < rendered.runs.size(); ++i) {
        const ChatStyledText::Run &run = rendered.runs[i];
        if (run.start != covered || run.length <= 0) std::abort();
        if (i > 0 && rendered.runs[i - 1].attributes == run.attributes) std::abort();
        covered += run.length;
    }
    if (covered != rendered.text.size()) std::abort();
    return 0;
}
