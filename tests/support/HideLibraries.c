/* A preload library (LD_PRELOAD) that makes dlopen fail for chosen library
   names, as on a machine where those libraries are not installed. It needs no
   privileges and leaves the system's folders alone.

   PLAVO_HIDDEN_LIBRARIES holds shell patterns separated by ':' that are
   matched against names given without a folder, the ones the dynamic loader
   searches for:
     "*.so"             every plain name: the links that only the libraries'
                        development packages install, so that each library
                        is found under its versioned name alone
     "libwebkit2gtk-*"  WebKitGTK under any name
   Names with a '/' (modules loaded from a known path) always pass.

   When PLAVO_HIDDEN_LIBRARIES_LOG names a file, each refused name is appended
   to it as a line, so that a test can show that the hiding took effect. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void* (*DlopenFunction) (const char*, int);

static int isHidden (const char* name)
{
    const char* patterns = getenv ("PLAVO_HIDDEN_LIBRARIES");

    if (patterns == NULL || strchr (name, '/') != NULL)
        return 0;

    while (*patterns != '\0')
    {
        const char* end = strchr (patterns, ':');
        size_t length = end != NULL ? (size_t) (end - patterns) : strlen (patterns);
        char pattern[256];

        if (length > 0 && length < sizeof (pattern))
        {
            memcpy (pattern, patterns, length);
            pattern[length] = '\0';

            if (fnmatch (pattern, name, 0) == 0)
                return 1;
        }

        patterns += length;

        if (*patterns == ':')
            ++patterns;
    }

    return 0;
}

static void logRefusal (const char* name)
{
    const char* path = getenv ("PLAVO_HIDDEN_LIBRARIES_LOG");

    if (path == NULL || *path == '\0')
        return;

    int fd = open (path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    if (fd < 0)
        return;

    /* One write per line, so that lines from several processes stay whole. */
    char line[512];
    size_t length = strlen (name);

    if (length < sizeof (line) - 1)
    {
        memcpy (line, name, length);
        line[length] = '\n';
        ssize_t written = write (fd, line, length + 1);
        (void) written;
    }

    close (fd);
}

void* dlopen (const char* name, int flags)
{
    DlopenFunction realDlopen = (DlopenFunction) dlsym (RTLD_NEXT, "dlopen");

    if (name != NULL && isHidden (name))
    {
        logRefusal (name);

        /* Fails, and leaves the loader's own "cannot open" message, naming
           the library, for dlerror. */
        char missing[512];
        snprintf (missing, sizeof (missing), "/nonexistent/hidden/%s", name);
        return realDlopen (missing, flags);
    }

    return realDlopen (name, flags);
}
