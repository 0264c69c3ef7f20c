// recording_editor_routines.cpp - the recording fake of the editor's routines.
#include "support/recording_editor_routines.h"

// Installs this object as the editor routines for its lifetime; the destructor installs nullptr,
// so nothing is left pointing at a destroyed recorder.
RecordingEditorRoutines::RecordingEditorRoutines() { install_editor_routines(this); }

RecordingEditorRoutines::~RecordingEditorRoutines() { install_editor_routines(nullptr); }

void RecordingEditorRoutines::record(std::string call)
{
    std::lock_guard lock(lock_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> RecordingEditorRoutines::calls() const
{
    std::lock_guard lock(lock_);
    return calls_;
}
