printf 'Printed \033Ebold\033F text\r\n\tTabbed line\r\nover_\bstrike\r\n\033@code ```\r\n\f' > data.prn
