/*
 * Sends the command's own lines through two descriptors held here, which start as the standard
 * ones. After keepCommandOutputToOurselves they are private copies, and the standard ones lead to
 * /dev/null.
 */
#include "commandoutput.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

int ourOutput = STDOUT_FILENO;
int ourError = STDERR_FILENO;

void writeAll(int descriptor, const QByteArray &text)
{
    const char *data = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written <= 0)
            return;
        // A write may take only part of the text, so the loop goes on behind what was taken.
        data += written;
        left -= written;
    }
}

} // namespace

void keepCommandOutputToOurselves()
{
    const int output = ::dup(STDOUT_FILENO);
    const int error = ::dup(STDERR_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Nothing has been redirected yet, so after a failure our lines still go to the standard
    // descriptors.
    if (output < 0 || error < 0 || devNull < 0)
        return;
    ::fcntl(output, F_SETFD, FD_CLOEXEC);
    ::fcntl(error, F_SETFD, FD_CLOEXEC);
    ourOutput = output;
    ourError = error;
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::close(devNull);
}

int commandError()
{
    return ourError;
}

void writeOutput(const QByteArray &text)
{
    writeAll(ourOutput, text);
}

void writeOutputLine(const QByteArray &line)
{
    writeAll(ourOutput, line + '\n');
}

void writeError(const QByteArray &text)
{
    writeAll(ourError, text);
}

void writeErrorLine(const QByteArray &line)
{
    writeAll(ourError, line + '\n');
}
