// The PO reader on arbitrary bytes, and what it yields imported into a scratch copy
// of the demo workspace (demo_import.h). The file is the fuzzer's own buffer, of
// exactly its size, so that AddressSanitizer reports any read past its end.

#include <cstddef>
#include <cstdint>

#include "demo_import.h"
#include "exchange/po_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    velmora::Result<velmora::ExchangeContent> read = velmora::readPo(file, "team.po");
    if (read.ok())
        velmora::fuzz::importIntoDemo(read.value().entries);
    return 0;
}
