#pragma once

#include "common/uDialogs.h"

#include <QStringList>

// Records every message and answers questions from a script (default: "No").
class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs() { setDialogService(this); }
    ~ScriptedDialogs() override { setDialogService(nullptr); }

    QStringList errors, warnings, infos, questions;
    QList<int> answers; // next answers to DlgAsk (6 yes, 7 no)

    int dlgError(const QString& m) override
    {
        errors << m;
        return 1;
    }
    int dlgWarning(const QString& m) override
    {
        warnings << m;
        return 1;
    }
    int dlgInfo(const QString& m) override
    {
        infos << m;
        return 1;
    }
    int dlgAsk(const QString& m) override
    {
        questions << m;
        return answers.isEmpty() ? 7 : answers.takeFirst();
    }
    void showPlainMessage(const QString&, const QString& m) override { errors << m; }
};
