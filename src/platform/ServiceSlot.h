#pragma once

#include <memory>

// The process-wide instance of a platform service: made on first use, replaceable by tests.
template <typename Interface, typename Default> struct ServiceSlot {
    static std::shared_ptr<Interface> &slot() {
        static std::shared_ptr<Interface> instance;
        return instance;
    }
    static const std::shared_ptr<Interface> &get() {
        auto &instance = slot();
        if (!instance) instance = std::make_shared<Default>();
        return instance;
    }
    static void set(std::shared_ptr<Interface> instance) { slot() = std::move(instance); }
};
