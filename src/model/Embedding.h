#pragma once

#include <QList>

// An embedding vector: 32-bit float components, as the model servers deliver them.
using Embedding = QList<float>;
