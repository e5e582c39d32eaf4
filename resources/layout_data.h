// The main window's stored layout, as text; made from resources/RC4_Code.dfm.
#pragma once

extern const char RC4_CodeLayout[];
