#pragma once
// Failures travel as exceptions carrying a plain English sentence for the viewer.
#include <QString>
#include <exception>
#include <string>

namespace kv {

class AppError : public std::exception {
public:
    explicit AppError(QString text) : m_text(std::move(text)), m_utf8(m_text.toStdString()) {}
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_text;
    std::string m_utf8;
};

// A stored or received value of the wrong shape.
class FormatError : public AppError {
public:
    using AppError::AppError;
};

// The text of any caught exception.
inline QString errorText(const std::exception &e) {
    if (auto *a = dynamic_cast<const AppError *>(&e)) return a->text();
    return QString::fromUtf8(e.what());
}

} // namespace kv
