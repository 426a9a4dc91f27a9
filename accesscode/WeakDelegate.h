#pragma once

#include <QObject>
#include <QPointer>

// A delegate reference that does not keep its target alive: when the target is a QObject
// that has gone, it reads as none.
template <typename T>
class WeakDelegate {
public:
    void set(T *target)
    {
        m_target = target;
        m_guard = dynamic_cast<QObject *>(target);
        m_isObject = !m_guard.isNull();
    }
    T *get() const { return m_isObject && m_guard.isNull() ? nullptr : m_target; }

private:
    T *m_target = nullptr;
    QPointer<QObject> m_guard;
    bool m_isObject = false;
};
