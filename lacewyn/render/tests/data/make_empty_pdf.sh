#!/bin/sh
# Writes the hand-made PDF of a document without pages: a 22-byte header, the catalog at 22,
# the page tree at 70, the cross-reference table at 123.
printf '%%PDF-1.3\r\n%%\377KORVANE\377\r\n2 0 obj\r\n<</Type/Catalog/Pages 1 0 R>>\r\nendobj\r\n1 0 obj\r\n<</Type /Pages /Kids [] /Count 0>>\r\nendobj\r\nxref\r\n0 3\r\n0000000000 65535 f\r\n0000000070 00000 n\r\n0000000022 00000 n\r\ntrailer\r\n<</Root 2 0 R /Size 3>>\r\nstartxref\r\n123\r\n%%%%EOF\r\n' > "${1:-empty.pdf}"
