/* The stub built-in data: a valid common data package ("CmnD" 1.0.0.0) with
 * no entries, exported as zyldt41_dat. Build-time tools that link the static
 * library link this instead of the real data library; the loader then falls
 * back to the package file zyldt41l.dat in the data directory. */
    .section .rodata
    .balign 16
    .globl zyldt41_dat
    .type zyldt41_dat, @object
zyldt41_dat:
    .short 32                   /* headerSize */
    .byte 0xda, 0x27            /* magic */
    .short 20, 0                /* UDataInfo: size, reserved */
    .byte 0, 0, 2, 0            /* little-endian, ASCII family, sizeof(UChar) 2 */
    .ascii "CmnD"               /* dataFormat */
    .byte 1, 0, 0, 0            /* formatVersion */
    .byte 0, 0, 0, 0            /* dataVersion */
    .balign 16                  /* pad the header to 32 bytes */
    .long 0                     /* count: no entries */
    .balign 16
.Lzyldt41_dat_end:
    .size zyldt41_dat, .Lzyldt41_dat_end - zyldt41_dat

    /* The package's byte length, so that the loader can bounds-check it. */
    .balign 8
    .globl zyldt41_dat_length
    .type zyldt41_dat_length, @object
zyldt41_dat_length:
    .quad .Lzyldt41_dat_end - zyldt41_dat
    .size zyldt41_dat_length, 8

    .section .note.GNU-stack, "", @progbits
