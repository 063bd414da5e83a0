;;; room_area.lsp -- 房間面積標註
;;; Labels every closed room outline (a closed light polyline on layer ROOM) with its area in
;;; square metres and in 坪, at the middle of the room, on layer ROOM-AREA.
;;; The drawing is in millimetres; 1 坪 = 400/121 m2.
;;;
;;;   Command: ROOMAREA      select the outlines (or press Enter for every room of the plan)

(setq ra:*ping* (/ 400.0 121.0))
(setq ra:*height* 250.0)

;; The vertices of a light polyline, in order.
(defun ra:vertices (ed / out)
  (foreach g ed
    (if (= (car g) 10) (setq out (cons (cdr g) out))))
  (reverse out))

;; The area of a closed outline (the shoelace formula), in drawing units squared.
(defun ra:area (pts / a i n p q)
  (setq a 0.0 n (length pts) i 0)
  (repeat n
    (setq p (nth i pts)
          q (nth (rem (1+ i) n) pts)
          a (+ a (- (* (car p) (cadr q)) (* (car q) (cadr p))))
          i (1+ i)))
  (abs (/ a 2.0)))

;; The middle of the outline's vertices: where the label goes.
(defun ra:middle (pts)
  (mapcar '(lambda (x) (/ x (float (length pts))))
          (apply 'mapcar (cons '+ pts))))

;; "12㎡ / 3.63坪" (trailing zeros as DIMZIN says)
(defun ra:label-text (mm2 / m2)
  (setq m2 (/ mm2 1e6))
  (strcat (rtos m2 2 2) "㎡ / " (rtos (/ m2 ra:*ping*) 2 2) "坪"))

;; Labels one outline; returns the label's text.
(defun ra:label (e / ed pts txt at)
  (setq ed  (entget e)
        pts (ra:vertices ed)
        txt (ra:label-text (ra:area pts))
        at  (ra:middle pts))
  (entmake (list '(0 . "TEXT") '(8 . "ROOM-AREA") (cons 10 (list (car at) (cadr at) 0.0))
                 (cons 40 ra:*height*) (cons 1 txt)))
  txt)

;; Labels every outline of the set; returns the labels' texts in the set's order.
(defun ra:label-all (ss / i e out)
  (setq i 0)
  (while (/= (setq e (ssname ss i)) nil)
    (setq out (cons (ra:label e) out)
          i   (1+ i)))
  (reverse out))

(defun c:RoomArea (/ ss filter texts)
  (setq filter '((0 . "LWPOLYLINE") (8 . "ROOM") (-4 . "&") (70 . 1)))
  (setq ss (ssget filter))
  (if (= ss nil) (setq ss (ssget "X" filter)))
  (if (= ss nil)
    (princ "\n圖面上沒有房間外框。")
    (progn
      (setq texts (ra:label-all ss))
      (princ (strcat "\n已標註 " (itoa (length texts)) " 個房間。"))))
  (princ))

(princ)
