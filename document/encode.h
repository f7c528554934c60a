#pragma once

#include "document/document.h"

#include <string>

// The bytes of a save in the given form, handed on in pieces so that a big
// document is never held twice.
void EncodeDocumentTo(const Document& document, SaveForm form, const ByteSink& sink);
std::string EncodeDocument(const Document& document, SaveForm form);
// The classic forms of a buffer alone, Plain or Unicode; the Keep form, which needs
// the file read, is written as Plain.
void EncodeDocumentTo(const LineBuffer& buffer, SaveForm form, const ByteSink& sink);
std::string EncodeDocument(const LineBuffer& buffer, SaveForm form);
