#pragma once
// A file chooser for tests: answers the open and save dialogs from a queue of
// paths (an empty path is a cancel) and records every request. A request with
// nothing queued is answered as cancelled. ScopedFileChooser installs one for
// its lifetime and puts the previous chooser back.

#include "data/FileChooser.h"

#include <deque>
#include <memory>
#include <vector>

class ScriptedFileChooser : public FileChooser {
public:
    ScriptedFileChooser& Answer(const QString& path)
    {
        answers_.push_back(path);
        return *this;
    }
    QString ChooseFile(const FileRequest& request) override
    {
        seen_.push_back(request);
        if (answers_.empty()) return QString();
        const QString path = answers_.front();
        answers_.pop_front();
        return path;
    }
    const std::vector<FileRequest>& Seen() const { return seen_; }
    std::size_t Unused() const { return answers_.size(); }

private:
    std::deque<QString> answers_;
    std::vector<FileRequest> seen_;
};

class ScopedFileChooser {
public:
    ScopedFileChooser() : chooser_(std::make_shared<ScriptedFileChooser>()), previous_(InstallFileChooser(chooser_)) {}
    ~ScopedFileChooser() { InstallFileChooser(previous_); }
    ScopedFileChooser(const ScopedFileChooser&) = delete;
    ScopedFileChooser& operator=(const ScopedFileChooser&) = delete;
    ScriptedFileChooser& operator*() { return *chooser_; }
    ScriptedFileChooser* operator->() { return chooser_.get(); }

private:
    std::shared_ptr<ScriptedFileChooser> chooser_;
    std::shared_ptr<FileChooser> previous_;
};
