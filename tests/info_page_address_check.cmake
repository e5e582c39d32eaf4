# cmake -DADDRESS=... -P: the configure step's check of the information page's address.
include(${CMAKE_CURRENT_LIST_DIR}/../resources/info_page_address.cmake)
rc4_check_info_page_address("${ADDRESS}")
