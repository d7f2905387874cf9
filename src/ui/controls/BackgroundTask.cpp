/*
 * Turns the thread's body into a signal: the thread ends once directly connected handlers return.
 */
#include "ui/controls/BackgroundTask.h"

BackgroundTask::BackgroundTask(QObject* parent) : QThread(parent) {}

BackgroundTask::~BackgroundTask() { wait(); }

void BackgroundTask::run() { emit Run(); }
