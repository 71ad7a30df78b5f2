#pragma once
// A desktop of its own for tests of "open with the default application": the XDG
// folders point into a temporary folder, no desktop session is visible, and the tests
// install the applications and associations they need there. The environment is put
// back when the object goes.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>
#include <optional>

class FakeDesktop {
public:
    FakeDesktop()
    {
        const QString root = m_dir.path();
        for (const char *sub : {"home", "data/applications", "sysdata", "config", "sysconfig", "runtime"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        set("HOME", root + QStringLiteral("/home"));
        set("XDG_DATA_HOME", root + QStringLiteral("/data"));
        // The system's MIME database stays visible, as on any desktop (file types only,
        // no applications).
        const QString mime = systemMimeFolder();
        set("XDG_DATA_DIRS", root + QStringLiteral("/sysdata") + (mime.isEmpty() ? QString() : QLatin1Char(':') + mime));
        set("XDG_CONFIG_HOME", root + QStringLiteral("/config"));
        set("XDG_CONFIG_DIRS", root + QStringLiteral("/sysconfig"));
        set("XDG_RUNTIME_DIR", root + QStringLiteral("/runtime"));
        // A generic desktop: no session manager is asked which desktop this is.
        set("XDG_CURRENT_DESKTOP", QStringLiteral("X-Generic"));
        // The user's own terminal emulator is not the one a test installs.
        unset("TERMINAL");
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG", "DESKTOP",
                                 "XDG_MENU_PREFIX", "DBUS_SESSION_BUS_ADDRESS"})
            unset(name);
    }
    ~FakeDesktop()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // An executable shell script in the fake desktop's folder.
    QString writeScript(const QString &name, const QString &body) const
    {
        const QString file = path(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("#!/bin/sh\n" + body.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }

    enum class Entry { Default, Other };
    // A desktop entry with the Exec line (and further lines, "Terminal=true\n" say) as
    // given, made the default application for the MIME types unless it is another one.
    void installApplication(const QString &id, const QString &exec, const QStringList &mimeTypes,
                            const QByteArray &moreLines = {}, Entry kind = Entry::Default) const
    {
        QFile entry(path(QStringLiteral("data/applications/") + id));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Test application\nExec=" + exec.toUtf8() + "\nMimeType="
                    + mimeTypes.join(QLatin1Char(';')).toUtf8() + ";\n" + moreLines);
        entry.close();
        if (kind == Entry::Other)
            return;
        QFile list(path(QStringLiteral("config/mimeapps.list")));
        const bool isNew = !list.exists();
        QVERIFY(list.open(QIODevice::Append));
        if (isNew)
            list.write("[Default Applications]\n");
        for (const QString &type : mimeTypes)
            list.write((type + QLatin1Char('=') + id + QStringLiteral(";\n")).toUtf8());
    }

private:
    // A data folder that holds nothing but a link to the system's MIME database, made once
    // and kept until the process ends. Qt's MIME database goes on reading from the folders
    // it found until it looks at the environment again, seconds later, and warns about
    // every type whose file it cannot find there by then: a link inside this desktop's
    // own folder would be gone under the test functions that follow it.
    static QString systemMimeFolder()
    {
        static const QString folder = [] {
            static QTemporaryDir parent;
            if (!QFile::exists(QStringLiteral("/usr/share/mime/mime.cache")) || !parent.isValid()
                || !QFile::link(QStringLiteral("/usr/share/mime"), parent.filePath(QStringLiteral("mime"))))
                return QString();
            return parent.path();
        }();
        return folder;
    }

    void remember(const char *name)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    }
    void set(const char *name, const QString &value)
    {
        remember(name);
        qputenv(name, QFile::encodeName(value));
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }

    QTemporaryDir m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};
