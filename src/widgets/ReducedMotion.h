#pragma once

#include <QObject>

// Whether animations should stand still: the user's own choice in Settings, or the desktop's
// (GNOME's "enable-animations" off, read once at launch through gsettings when it is there).
class ReducedMotion : public QObject {
    Q_OBJECT
public:
    explicit ReducedMotion(QObject *parent = nullptr);

    bool isReduced() const { return m_chosen || m_desktop; }
    void setChosen(bool reduced);
    void setDesktopReduces(bool reduced);
    // Asks GNOME without waiting; the answer arrives as `changed` when it differs.
    void askDesktop();

    // gsettings' answer for enable-animations ("false\n") as reduced motion.
    static bool gsettingsSaysReduced(const QByteArray &output);

Q_SIGNALS:
    void changed(bool reduced);

private:
    void update(bool chosen, bool desktop);

    bool m_chosen = false;
    bool m_desktop = false;
};
