# cmake -DPAGE=rc4.1 -P: mends what help2man makes of rc4 --help. A tag narrower than the
# indent runs into its text ("--help print this help"): that one gets a wider indent.
file(READ ${PAGE} page)
string(REPLACE [[.TP
\fB\-\-help\fR
]] [[.TP 9n
\fB\-\-help\fR
]] page "${page}")
file(WRITE ${PAGE} "${page}")
