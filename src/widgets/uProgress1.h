#pragma once

#include <QLibrary>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

enum TProgStyle : unsigned char { psMessages = 1, psMultiProcess = 2, psStatusOnly = 4 };

// Shows progress through the progress-window library found in the product family's folder
// (clientRoot). Without the library every call is a silent no-op, apart from the parent form
// being disabled while the progress is shown.
class CProgress {
public:
    CProgress() = default;
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void Show(QWidget* parent, const QString& caption, unsigned char styles = 0);
    void SetProgress(int current, int total);
    void SetStatus(const QString& status);
    void Close();

    bool libraryLoaded() const { return m_lib && m_lib->isLoaded(); }
    // The library's file in a folder.
    static QString libraryFile(const QString& folder);

private:
    std::unique_ptr<QLibrary> m_lib;
    QPointer<QWidget> m_parent;
    void (*progShow)(void*, const char*, unsigned char) = nullptr;
    void (*progSet)(int, int) = nullptr;
    void (*progStatus)(const char*) = nullptr;
};
