#pragma once

#include <functional>
#include <vector>

// A window's translated texts, set again when the language changes: each setter runs once when
// added and again on every retranslate() (called from the window's LanguageChange event).
class Retranslator {
public:
    void add(std::function<void()> setTexts) {
        setTexts();
        m_setters.push_back(std::move(setTexts));
    }
    void retranslate() const {
        for (const auto &setTexts : m_setters) setTexts();
    }

private:
    std::vector<std::function<void()>> m_setters;
};
