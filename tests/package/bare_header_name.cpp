// The package's headers stand below quendle_glider_tools/ on its include
// path, so a header's bare name must not be found.
#include "options.h"

int main()
{
    return 0;
}
