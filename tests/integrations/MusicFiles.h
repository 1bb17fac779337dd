#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <taglib/tstring.h>
#include <taglib/wavfile.h>

// Real audio files for the music tests: a short silent WAV, tagged by TagLib.
namespace MusicFiles {

// A short, silent 16-bit mono WAV file.
inline QByteArray tinyWav() {
    const quint32 rate = 8000, samples = 800;
    QByteArray data;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) data.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint16 v) {
        data.append(char(v & 0xff));
        data.append(char(v >> 8));
    };
    data.append("RIFF");
    u32(36 + samples * 2);
    data.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    data.append("data");
    u32(samples * 2);
    data.append(QByteArray(samples * 2, '\0'));
    return data;
}

inline TagLib::String tagText(const QString &text) {
    return TagLib::String(text.toUtf8().toStdString(), TagLib::String::UTF8);
}

// Sets the tags of an existing audio file; false when TagLib cannot save them.
inline bool tag(const QString &path, const QString &title, const QString &artist, const QString &album = {}) {
    const QByteArray name = QFile::encodeName(path);
    TagLib::RIFF::WAV::File file(name.constData());
    if (!file.isValid()) return false;
    file.tag()->setTitle(tagText(title));
    file.tag()->setArtist(tagText(artist));
    file.tag()->setAlbum(tagText(album));
    return file.save();
}

// A tagged WAV file at `path`, with its folders; false when it could not be written.
inline bool writeTagged(const QString &path, const QString &title, const QString &artist, const QString &album = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(tinyWav()) < 0) return false;
    file.close();
    return tag(path, title, artist, album);
}

} // namespace MusicFiles
