#pragma once

// The observable properties of WorkspaceStore. Each macro declares, for one property: the getter, the
// setter, an in-place mutator `mutate<Name>(change)` and the signal `<name>Changed()`, and the stored member
// with its default. moc expands these macros, so the signals are real signals.
//
// The change rule: an assignment notifies only when it changes the value (operator== over every field;
// absent equals absent, absent differs from empty). An in-place change always notifies, even when it
// writes back what was there. Setters store and notify, nothing more: follow-ups belong to the caller.
//
// A type with a comma in it needs an alias first (the macro arguments are split at commas).
//
// The macros end in a `private:` section; write an access specifier after a run of them.

#include <utility>

#define KELVO_STORE_PROPERTY(Type, name, Name, ...)                                                            \
public:                                                                                                        \
    const Type& name() const { return m_##name; }                                                              \
    void set##Name(Type value) {                                                                               \
        if (m_##name == value) return;                                                                         \
        m_##name = std::move(value);                                                                           \
        Q_EMIT name##Changed();                                                                                \
    }                                                                                                          \
    template <typename Change>                                                                                 \
    void mutate##Name(Change&& change) {                                                                       \
        std::forward<Change>(change)(m_##name);                                                                \
        Q_EMIT name##Changed();                                                                                \
    }                                                                                                          \
    Q_SIGNAL void name##Changed();                                                                             \
                                                                                                               \
private:                                                                                                       \
    Type m_##name = __VA_ARGS__;

// A property without value equality: every assignment notifies. The accessors are private when the
// property is the store's own business; its signal stays public, as every signal is.
#define KELVO_STORE_UNCOMPARED_PROPERTY_WITH_ACCESS(access, Type, name, Name, ...)                             \
public:                                                                                                        \
    Q_SIGNAL void name##Changed();                                                                             \
    access:                                                                                                    \
    const Type& name() const { return m_##name; }                                                              \
    void set##Name(Type value) {                                                                               \
        m_##name = std::move(value);                                                                           \
        Q_EMIT name##Changed();                                                                                \
    }                                                                                                          \
    template <typename Change>                                                                                 \
    void mutate##Name(Change&& change) {                                                                       \
        std::forward<Change>(change)(m_##name);                                                                \
        Q_EMIT name##Changed();                                                                                \
    }                                                                                                          \
                                                                                                               \
private:                                                                                                       \
    Type m_##name = __VA_ARGS__;

#define KELVO_STORE_UNCOMPARED_PROPERTY(Type, name, Name, ...)                                                 \
    KELVO_STORE_UNCOMPARED_PROPERTY_WITH_ACCESS(public, Type, name, Name, __VA_ARGS__)
#define KELVO_STORE_PRIVATE_UNCOMPARED_PROPERTY(Type, name, Name, ...)                                         \
    KELVO_STORE_UNCOMPARED_PROPERTY_WITH_ACCESS(private, Type, name, Name, __VA_ARGS__)
