#pragma once

// The document room as a whole: a file's bytes as lines (decode), lines as bytes
// (encode, the keep-format writer) and the saves that write them.
#include "document/chunked_output.h"
#include "document/decode.h"
#include "document/document.h"
#include "document/encode.h"
#include "document/keep_format_writer.h"
#include "document/save.h"
