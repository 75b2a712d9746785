/*
 * Writes through a juce::TemporaryFile beside the target: the callback fills its stream, and only
 * a clean write replaces the target.
 */
#include "WholeFileWrite.h"

bool writeWholeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    if (! target.getParentDirectory().createDirectory().wasOk())
        return false;

    // Deletes the temporary file when it goes out of scope, whatever happened.
    const juce::TemporaryFile temporary (target);

    {
        auto stream = temporary.getFile().createOutputStream();

        if (stream == nullptr || ! stream->openedOk())
            return false;

        if (! write (*stream))
            return false;

        // Flushing first makes a buffered write error show in the status before the move.
        stream->flush();

        if (stream->getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
